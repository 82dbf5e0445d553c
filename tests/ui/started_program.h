#pragma once

// Ending what a test started of the program as Main starts it.

#include "ui/app/fractals_frame.h"
#include "ui/app/help_window.h"
#include "ui/app/message_box.h"
#include "ui/app/shared_state.h"
#include "ui/app/startup.h"
#include "ui/toolbox/tool_box.h"

namespace vorlith {

// Closes and deletes the frame, if there is one, unloads the tool box, closes the help window,
// releases the single-instance lock, and puts back the message handler and the quiet mode.
inline void EndStartedProgram() {
    if (FractalsFrame* frame = FractalsFrame::Instance()) {
        frame->close();
        delete frame;
    }
    UnloadToolBox();
    CloseHelpWindow();
    ReleaseInstanceLock();
    SetMessageHandler({});
    QuietMode = 0;
}

} // namespace vorlith
