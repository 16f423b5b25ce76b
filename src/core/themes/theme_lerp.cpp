/*
 * Blends two theme values at a fraction t, where 0 gives the first value and 1 the second. Colours
 * are blended channel by channel in RGB and clamped, doubles linearly, and ints linearly then
 * rounded. Nested gadgets recurse through Qt's meta-object system, and any other type switches
 * from a to b at t = 0.5. gadget reads each writable property from a and b, then writes the blend
 * into out.
 */
#include "core/themes/theme_lerp.h"

#include <QMetaProperty>
#include <algorithm>

namespace {
float channel(float a, float b, double t) {
  // With a = 0.2 and b = 0.8, t = 0.5 gives 0.5, while t = 1.5 gives 1.1 and is clamped to 1.0.
  return std::clamp(static_cast<float>(a + (b - a) * t), 0.0f, 1.0f);
}

bool isGadget(const QMetaType& type) {
  // A type flagged as a gadget but lacking a meta-object cannot be walked, so it takes the
  // switch-at-half branch.
  return type.flags().testFlag(QMetaType::IsGadget) && type.metaObject() != nullptr;
}
}  // namespace

QColor theme_lerp::color(const QColor& a, const QColor& b, double t) {
  // Converting to RGB first makes colours given in other specs blend in RGB space.
  const QColor x = a.toRgb();
  const QColor y = b.toRgb();
  return QColor::fromRgbF(channel(x.redF(), y.redF(), t), channel(x.greenF(), y.greenF(), t),
                          channel(x.blueF(), y.blueF(), t), channel(x.alphaF(), y.alphaF(), t));
}

double theme_lerp::number(double a, double b, double t) {
  return a + (b - a) * t;
}

void theme_lerp::gadget(const QMetaObject& meta, void* out, const void* a, const void* b,
                        double t) {
  // Starting at propertyOffset visits only the properties that meta declares itself, not those of
  // its base types.
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
    const QMetaProperty property = meta.property(i);
    if (!property.isWritable()) continue;  // derived values follow the ones they derive from
    const QMetaType type = property.metaType();
    const QVariant x = property.readOnGadget(a);
    const QVariant y = property.readOnGadget(b);
    QVariant result;
    if (type.id() == QMetaType::QColor) {
      result = color(x.value<QColor>(), y.value<QColor>(), t);
    } else if (type.id() == QMetaType::Double) {
      result = number(x.toDouble(), y.toDouble(), t);
    } else if (type.id() == QMetaType::Int) {
      // Blending 3 to 8 at t = 0.5 gives 5.5, which qRound turns into 6.
      result = qRound(number(x.toInt(), y.toInt(), t));
    } else if (isGadget(type)) {
      // Starting from a copy of x gives writable storage for the recursion; nested properties it
      // skips keep a's value.
      result = x;
      gadget(*type.metaObject(), result.data(), x.constData(), y.constData(), t);
    } else {
      // At exactly t = 0.5 the result is already y.
      result = t < 0.5 ? x : y;
    }
    property.writeOnGadget(out, result);
  }
}
