#include "engine/net/ConnectionRate.h"

namespace orka::tes2::net {

namespace {

constexpr ConnectionRate c_rates[CTNumTypes] = {
    {10, 4, 160, 260, 200, 200},  {10, 4, 160, 260, 200, 200},  {30, 10, 160, 350, 200, 200},
    {30, 20, 320, 400, 200, 200}, {30, 20, 320, 512, 200, 200}, {30, 20, 320, 640, 200, 200},
};

}  // namespace

bool connectionRate(int32_t type, ConnectionRate& out) {
  if (type < 0 || type >= CTNumTypes) return false;
  out = c_rates[type];
  return true;
}

}  // namespace orka::tes2::net
