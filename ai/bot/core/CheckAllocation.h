#pragma once
// The AI creates its objects with the non-throwing new and goes on with a null
// result; this logs the failure once per site in the AI's own words.
namespace orka::ks::ai {

// Logs "AI::Allocation failed" at the error level.
void logAllocationFailed();

// Answers object unchanged, after logging when it is null.
template <class T>
T* checkAllocation(T* object) {
  if (!object) logAllocationFailed();
  return object;
}

}  // namespace orka::ks::ai
