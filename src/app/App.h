#pragma once
// The app: command line, boot, windowed or headless loop.
int RunMain(int argc, char** argv);
