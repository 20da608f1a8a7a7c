#pragma once
// Stand-in of the push-messaging service: a registration token once handlers are there, and
// a message from the sender given on the command line (--push-message SENDER).
#include <string>

#include "platform/services/ServiceEvent.h"

struct PushToken {
    std::string token;  // a secret of the device: never logged
};
struct PushMessage {
    std::string from;  // the sender
    std::string body;
};

class PushService {
public:
    // Notifications (sender object, record), delivered on the main thread.
    static inline ServiceEvent<const void*, PushToken> TokenReceived;
    static inline ServiceEvent<const void*, PushMessage> MessageReceived;

    // Subscribes from any thread (the start-up's completion runs on the worker).
    static void SubscribeTokenReceived(ServiceEvent<const void*, PushToken>::Handler h);
    static void SubscribeMessageReceived(ServiceEvent<const void*, PushMessage>::Handler h);

    static void Reset(const std::string& messageSender);
    static void Tick(float realSeconds);
};
