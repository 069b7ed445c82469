/*
 * Keeps the plug-in's single registration record in a function-local static, built on the first
 * call.
 */
#include "hostlink/host_link.h"

namespace pp::hostlink {

tHostLink &HostLink() {
  static tHostLink link;
  return link;
}

}  // namespace pp::hostlink
