#pragma once
// Three fixed curves sampled at x = i / 100 (i = 0..100) that turn a value in
// [0, 1] into a weight; behaviours and utility scores look them up many times
// per bot and frame. The AI main object fills the tables when it is made.
namespace orka::ks::ai {

constexpr int c_curveTableSize = 101;

// Fills the three tables; filling them again changes nothing.
void buildCurveTables();

// Saturating: 1 above 1, 0 below 0 (and for NaN), else the entry at
// floor(100 x) without interpolation.
float curveLookupStep(float x);
// Sixth power: 1 + 0.01 x above 1, 0 below 0 (and for NaN), else interpolated.
float curveLookupPower(float x);
// S-curve: 1 from 1 on, 0 below 0 (and for NaN), else interpolated.
float curveLookupLinear(float x);

// The tables themselves, c_curveTableSize entries each.
const float* stepCurveTable();
const float* powerCurveTable();
const float* sCurveTable();

}  // namespace orka::ks::ai
