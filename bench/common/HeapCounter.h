#pragma once
// Heap accounting for benchmarks: a program linking this counts every operator new of the
// process (ours and the libraries'), in the bytes malloc actually hands out.

namespace tarn::bench {

// Bytes held now.
long long HeapHeld();
// The most held since the last ResetHeapPeak.
long long HeapPeak();
// Starts a new peak at what is held now.
void ResetHeapPeak();

} // namespace tarn::bench
