// The moments the tarification requests carry. Side requests (open, start, update, close) send
// moments in whole seconds; cost, service-cost and duration queries send the minute of the moment
// moved to its 30th second, so that every question within one minute is the same question; the keys
// of the blank's tariff cache name the minute by its first second. Pure functions of the moment.
#pragma once

#include "platform/rtl/date_time.h"

namespace pp::blank {

// The moment without its milliseconds.
rtl::tDateTime WholeSeconds(rtl::tDateTime moment);
// The minute of the moment plus 30 seconds.
rtl::tDateTime QueryMoment(rtl::tDateTime moment);
// The minute of the moment plus 1 second.
rtl::tDateTime CacheMoment(rtl::tDateTime moment);

}  // namespace pp::blank
