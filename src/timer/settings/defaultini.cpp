#include "timer/settings/defaultini.h"
