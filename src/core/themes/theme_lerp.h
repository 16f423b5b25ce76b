#pragma once

#include <QColor>
#include <QMetaObject>

// Interpolation between two theme values, used while the theme cross-fades.
namespace theme_lerp {

// Linear interpolation of every channel (alpha, red, green, blue) at t; t outside 0..1
// extrapolates and is clamped to valid channel values.
QColor color(const QColor& a, const QColor& b, double t);

double number(double a, double b, double t);

// Interpolates every property of a gadget of type `meta` (written to `out`, read from `a` and
// `b`, all three pointing at the same type): colours and reals linearly, nested gadgets property
// by property, anything else (flags, texts, lists, enumerations) switches from a to b at t = 0.5.
void gadget(const QMetaObject& meta, void* out, const void* a, const void* b, double t);

template <class T>
T of(const T& a, const T& b, double t) {
  T out = a;
  gadget(T::staticMetaObject, &out, &a, &b, t);
  return out;
}

}  // namespace theme_lerp
