#pragma once
// The resident memory of the benchmark process, from /proc/self, in megabytes.

namespace tarn::bench {

double ResidentMegabytes();
// The most resident since the last ResetPeakResident (or the start).
double PeakResidentMegabytes();
void ResetPeakResident();

} // namespace tarn::bench
