// The store's migrations, compiled in from host/store/*.sql (see host/CMakeLists.txt).
#pragma once

#include <string_view>

namespace pp::host {

// The SQL of the migration file with this stem ("001_schema"); empty when there is none.
std::string_view FindMigration(std::string_view stem);

}  // namespace pp::host
