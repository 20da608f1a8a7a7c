#include "app/App.h"

int RunMain(int, char**) { return 0; }
