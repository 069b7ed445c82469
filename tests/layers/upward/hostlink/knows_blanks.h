// The host link naming a blank.
#include "blank/rmt_blank.h"
