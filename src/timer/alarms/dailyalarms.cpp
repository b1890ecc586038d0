#include "timer/alarms/dailyalarms.h"

void LoadAlarms() {}
