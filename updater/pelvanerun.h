#pragma once

#include "updater/pelvanearguments.h"
#include "updater/tfrmupdate.h"

// Pelvane from its checked command line to its end, in a running
// application; returns the exit code. A wrong number of arguments ends it
// silently, a program file that is not of this folder with a message and
// nothing started; a refused address fails like a download and starts the
// old program with "/NotUpdate".
int RunPelvane(const PelvaneArguments& arguments, const TfrmUpdate::Pauses& pauses = {},
               const VerifiedDownload::Limits& limits = {});
