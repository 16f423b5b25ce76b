import TarvoltStyle

// A filled button: its colours come from the colour scheme.
Button {
    highlighted: true
}
