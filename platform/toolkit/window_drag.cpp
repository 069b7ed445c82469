#include "platform/toolkit/window_drag.h"

#include <utility>

#include "platform/os/mouse_tracking.h"
#include "platform/toolkit/control.h"
#include "platform/toolkit/form.h"

namespace pp::toolkit {

void DragFormByControl(tControl &control) {
  control.OnMouseDown = [own = std::move(control.OnMouseDown)](tControl &pressed, os::tMouseButton button,
                                                               std::uint32_t shift, os::tPoint point) {
    if (own) own(pressed, button, shift, point);
    auto *form = pressed.Form();
    if (button != os::tMouseButton::kLeft || form == nullptr) return;
    // The form keeps the offset between the pointer and its corner that the press found.
    const os::tPoint grabbed = pressed.ClientToScreen(point);
    const os::tRect start = form->Bounds();
    os::TrackMouse(form->Handle(), {[form, grabbed, start](os::tPoint at) {
                                      form->SetBounds({start.left + at.x - grabbed.x, start.top + at.y - grabbed.y,
                                                       start.width, start.height});
                                    },
                                    {}});
  };
}

}  // namespace pp::toolkit
