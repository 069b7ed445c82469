// A blank that reaches up into the top of the plug-in.
#include "plugin/descriptor.h"
