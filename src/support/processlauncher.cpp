#include "support/processlauncher.h"
