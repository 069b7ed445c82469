#include "windows/custom_mtf5_window.h"

namespace pp::windows {

void TfmCustomMTF5::InstallFieldEntry() {}

}  // namespace pp::windows
