#include "engine/core/Distributions.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

#include "engine/core/Random.h"

namespace orka::tes2 {

namespace {

const char* kindWord(int32_t kind) {
  switch (kind) {
    case CRD_UNIFORM: return "CRD_UNIFORM";
    case CRD_EXPONENTIAL: return "CRD_EXPONENTIAL";
    case CRD_NORMAL: return "CRD_NORMAL";
    default: return "CRD_NONE";
  }
}

// One non-blank character between two fields.
bool skipSeparator(std::istream& in) {
  char c = 0;
  return static_cast<bool>(in >> c);
}

std::ostream& number(std::ostream& out, float value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << value;
  return out << text.str();
}

}  // namespace

float unitRandom(Random& random) { return random.nextUnit(); }

void clearNormalSpare() { Random::clearGaussianSpare(); }

float RandomDistribution::sample(Random& random) const {
  switch (kind) {
    case CRD_NONE: return first;
    case CRD_UNIFORM: return first + unitRandom(random) * (second - first);
    case CRD_EXPONENTIAL: return -first * std::log(unitRandom(random));
    case CRD_NORMAL: return first + second * random.nextGaussian();
    default: return 0.0f;
  }
}

float RandomDistribution::draw(Random& random) const {
  if (!randomSign) return sample(random);
  const float sign = unitRandom(random) > 0.5f ? 1.0f : -1.0f;
  return sign * sample(random);
}

void RandomDistribution::write(std::ostream& out) const {
  out << kindWord(kind) << '/';
  number(out, first) << '/';
  number(out, second) << '/' << (randomSign ? 1 : 0);
}

void RandomDistribution::read(std::istream& in) {
  std::string head;
  for (char c; head.size() < 63 && in.get(c) && c != '/';) head += c;
  std::istringstream words(head);
  std::string word;
  words >> word;
  kind = word == "CRD_UNIFORM" ? CRD_UNIFORM : word == "CRD_EXPONENTIAL" ? CRD_EXPONENTIAL
                                             : word == "CRD_NORMAL"      ? CRD_NORMAL
                                                                         : CRD_NONE;
  float value = 0.0f;
  if (!(in >> value)) return;
  first = value;
  if (!skipSeparator(in) || !(in >> value)) return;
  second = value;
  int flag = 0;
  if (!skipSeparator(in) || !(in >> flag) || (flag != 0 && flag != 1)) return;
  randomSign = flag == 1;
}

void OverTimeDistribution::reset() {
  for (float& v : values) v = base;
  given[0] = given[1] = 0;
}

bool OverTimeDistribution::isGiven(int index) const {
  return index >= 0 && index < c_samples && ((given[index >> 6] >> (index & 63)) & 1u) != 0;
}

void OverTimeDistribution::set(int index, float value) {
  if (index < 0 || index >= c_samples) return;
  values[index] = value;
  given[index >> 6] |= uint64_t(1) << (index & 63);
  complete();
}

// Linear between given points, from entry 0 to the first given one, and
// constant after the last.
void OverTimeDistribution::complete() {
  int k = 0;
  while (k < 100) {
    int j = k + 1;
    while (j <= 100 && !isGiven(j)) ++j;
    if (j > 100) {
      if (!isGiven(100)) values[100] = values[k];
      j = 100;
    }
    const int n = j - k;
    const long double from = values[k], to = values[j];
    for (int q = 0; q <= n; ++q) values[k + q] = static_cast<float>(((n - q) * from + q * to) / n);
    k = j;
  }
}

float OverTimeDistribution::valueAtAge(float age, float life) const {
  // A life of 0 or below has no fraction: it reads the last entry.
  return valueAt(life > 0.0f ? 100.0f * age / life : 100.0f);
}

float OverTimeDistribution::valueAt(float t) const {
  // Outside 0..100 (or not a number) the nearest end serves.
  if (!(t > 0.0f)) return values[0];
  if (t >= 100.0f) return values[100];
  const int i = static_cast<int>(t);
  const float f = t - static_cast<float>(i);
  return (1.0f - f) * values[i] + f * values[i + 1];
}

void OverTimeDistribution::write(std::ostream& out) const {
  bool firstEntry = true;
  for (int i = 0; i < c_samples; ++i) {
    if (!isGiven(i)) continue;
    if (!firstEntry) out << '|';
    firstEntry = false;
    out << i << '/';
    number(out, values[i]);
  }
}

void OverTimeDistribution::read(std::istream& in) {
  reset();
  for (;;) {
    int index = 0;
    float value = 0.0f;
    if (!(in >> index) || !skipSeparator(in) || !(in >> value)) return;
    // An index off the table is not part of the format: it ends the reading.
    if (index < 0 || index >= c_samples) return;
    set(index, value);
    if (in.peek() != '|') return;
    in.get();
  }
}

void OverTimeVec4Distribution::reset() {
  for (OverTimeDistribution* c : {&x, &y, &z, &w}) c->reset();
}

void OverTimeVec4Distribution::set(int index, const Vec4& value) {
  x.set(index, value.x);
  y.set(index, value.y);
  z.set(index, value.z);
  w.set(index, value.w);
}

Vec4 OverTimeVec4Distribution::get(int index) const {
  if (index < 0 || index >= OverTimeDistribution::c_samples) return {};
  return {x.at(index), y.at(index), z.at(index), w.at(index)};
}

Vec4 OverTimeVec4Distribution::valueAt(float t) const {
  return {x.valueAt(t), y.valueAt(t), z.valueAt(t), w.valueAt(t)};
}

void OverTimeVec4Distribution::write(std::ostream& out) const {
  bool firstEntry = true;
  for (int i = 0; i < OverTimeDistribution::c_samples; ++i) {
    if (!x.isGiven(i) && !y.isGiven(i) && !z.isGiven(i) && !w.isGiven(i)) continue;
    if (!firstEntry) out << '|';
    firstEntry = false;
    out << i;
    for (const OverTimeDistribution* c : {&x, &y, &z, &w}) number(out << '/', c->at(i));
  }
}

void OverTimeVec4Distribution::read(std::istream& in) {
  reset();
  for (;;) {
    int index = 0;
    float v[4] = {};
    if (!(in >> index)) return;
    for (float& component : v)
      if (!skipSeparator(in) || !(in >> component)) return;
    if (index < 0 || index >= OverTimeDistribution::c_samples) return;
    set(index, {v[0], v[1], v[2], v[3]});
    if (in.peek() != '|') return;
    in.get();
  }
}

}  // namespace orka::tes2
