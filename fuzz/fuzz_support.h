#pragma once
// What every fuzz target shares: one QApplication on the offscreen platform,
// made on the first input, and a scratch folder that lives as long as the run.
#include <QString>

namespace zv::fuzz {

// Makes the application object once (offscreen, no display needed).
void EnsureApplication();
// The same, and Qt's warnings go nowhere: its readers warn about every
// damaged file, which a run has no use for.
void EnsureQuietApplication();
// A private temporary folder for files an input is written to; the same one
// for the whole run, removed at exit.
QString ScratchFolder();

}  // namespace zv::fuzz
