// The names of the codes that cross between the host and the plug-in, for people reading what
// happened: the plug-in's messages (module, blank and window messages), the host's requests and the
// kinds of tarification records. Message and request codes overlap in value, so each has its table.
#pragma once

#include <cstdint>
#include <string>

namespace pp::host {

// "blank.tick" for 0x30016; "message 0x...." for a code the interface does not name.
std::string MessageName(std::uint32_t code);
// "blank.show_message" for host code 0x3000A; "request 0x...." for an unnamed code.
std::string RequestName(std::uint32_t code);
// The kind of a request record over the transport (0x50001): "tar.side_update" for 50, "dir.places"
// for 300; "record 0x..." for an unnamed kind.
std::string TarRecordName(std::int32_t kind);
// A code as written in the interface: "0x30016", "0x2".
std::string CodeHex(std::uint32_t code);

}  // namespace pp::host
