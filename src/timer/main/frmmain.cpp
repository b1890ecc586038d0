#include "timer/main/frmmain.h"
