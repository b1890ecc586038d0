#include "timer/main/startup.h"
