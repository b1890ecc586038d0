#include "support/widgets/realplatform.h"
