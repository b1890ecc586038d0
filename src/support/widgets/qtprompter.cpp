#include "support/widgets/qtprompter.h"
