// Moving a window with the mouse by one of its controls, for windows whose caption bar is cut away:
// pressing the left button on the control and moving the pointer moves the control's form as a
// caption bar would, until the button is released. UI thread only.
#pragma once

namespace pp::toolkit {

class tControl;

// From now on a left press on `control` drags its form. The control's own OnMouseDown still runs
// first; the control must live as long as its form.
void DragFormByControl(tControl &control);

}  // namespace pp::toolkit
