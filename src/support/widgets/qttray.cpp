#include "support/widgets/qttray.h"
