#pragma once

namespace stockbench {

// (a) The balance report's first paint against the data layer's own fetch
// of the same statement; prints both times and, last, their "ratio".
void reportFirstPaint();

}  // namespace stockbench
