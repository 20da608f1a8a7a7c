/*
 * Queues subscriptions from any thread and delivers one token and at most one message per Reset.
 * Subscribers only fill the pending lists under the mutex; Tick moves them into the public events
 * and raises those on its own thread. Reset must come before subscribing, since it clears both.
 */
#include "platform/services/Push.h"

#include <mutex>
#include <random>
#include <vector>

namespace {
std::mutex mu;  // subscriptions may come from the worker
std::vector<ServiceEvent<const void*, PushToken>::Handler> newTokenHandlers;
std::vector<ServiceEvent<const void*, PushMessage>::Handler> newMessageHandlers;
std::string token;
bool tokenSent = false;
std::string sender;
bool messageSent = false;
float sinceHandlers = 0;
constexpr float kMessageAfter = 1.0f;  // seconds after the handlers are there
}  // namespace

void PushService::SubscribeTokenReceived(ServiceEvent<const void*, PushToken>::Handler h) {
    std::lock_guard<std::mutex> lock(mu);
    newTokenHandlers.push_back(std::move(h));
}
void PushService::SubscribeMessageReceived(ServiceEvent<const void*, PushMessage>::Handler h) {
    std::lock_guard<std::mutex> lock(mu);
    newMessageHandlers.push_back(std::move(h));
}

void PushService::Reset(const std::string& messageSender) {
    std::lock_guard<std::mutex> lock(mu);
    TokenReceived.Clear();
    MessageReceived.Clear();
    newTokenHandlers.clear();
    newMessageHandlers.clear();
    std::random_device rd;
    token.clear();
    const char* chars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";
    // The alphabet has 26 + 26 + 10 + 2 = 64 characters, so the modulus must change with it.
    for (int i = 0; i < 152; ++i) token += chars[rd() % 64];
    tokenSent = false;
    sender = messageSender;
    messageSent = false;
    sinceHandlers = 0;
}

void PushService::Tick(float dt) {
    {
        // The lock ends with this block, before the raises: a handler that subscribes again would
        // otherwise deadlock.
        std::lock_guard<std::mutex> lock(mu);
        for (auto& h : newTokenHandlers) TokenReceived.Add(std::move(h));
        for (auto& h : newMessageHandlers) MessageReceived.Add(std::move(h));
        newTokenHandlers.clear();
        newMessageHandlers.clear();
    }
    static const int kSender = 0;
    if (!tokenSent && TokenReceived.size() > 0) {
        // A handler that arrives after this raise gets no token until the next Reset.
        tokenSent = true;
        TokenReceived.Raise(&kSender, PushToken{token});
    }
    if (MessageReceived.size() > 0 && !sender.empty() && !messageSent) {
        // Time counts only while a handler is there: with ticks of 0.4 s the sum goes 0.4, 0.8,
        // 1.2 and the third tick delivers.
        sinceHandlers += dt;
        if (sinceHandlers >= kMessageAfter) {
            messageSent = true;
            MessageReceived.Raise(&kSender, PushMessage{sender, "A message for the player"});
        }
    }
}
