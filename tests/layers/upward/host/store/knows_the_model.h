// The store asking the exchange model.
#include "host/model/host_model.h"
