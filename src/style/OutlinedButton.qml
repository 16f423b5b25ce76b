import TarvoltStyle

// An outlined button: primary label, hairline border, no fill.
Button {
    flat: true
}
