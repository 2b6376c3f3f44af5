#pragma once
// Memory that the user chose to do without (Ignore) ends the comparison: nothing half-built is
// ever written as if it were the whole listing.
namespace duoscan {

struct EngineOutOfMemory {};

template <class T>
T* Require(T* p) {
    if (!p) throw EngineOutOfMemory{};
    return p;
}

}  // namespace duoscan
