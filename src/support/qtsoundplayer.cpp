#include "support/qtsoundplayer.h"
