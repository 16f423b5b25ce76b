/*
 * Declares per-component style records as QML value types, one for each kind of control. Each
 * struct is a Q_GADGET with a QML_VALUE_TYPE name and a MEMBER property for every field, so QML
 * reads and writes the fields directly through the meta-object. The structs share no state and
 * call nothing; their only behaviour is a defaulted equality over every field. Numbers start at
 * zero, flags at false, strings empty and colours as invalid QColor values, so whatever fills a
 * record has to set each value it uses.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>

// Cards. The border is drawn inside the card's bounds.
struct CardStyle {
  // Each MEMBER line must name an existing field. Renaming a field without its property line
  // breaks the build of the meta-object code.
  Q_GADGET
  QML_VALUE_TYPE(cardStyle)
  Q_PROPERTY(QColor color MEMBER color)
  Q_PROPERTY(double elevation MEMBER elevation)
  Q_PROPERTY(double margin MEMBER margin)
  Q_PROPERTY(double radius MEMBER radius)
  Q_PROPERTY(double borderWidth MEMBER borderWidth)
  Q_PROPERTY(QColor borderColor MEMBER borderColor)
  Q_PROPERTY(bool clipAntiAlias MEMBER clipAntiAlias)

 public:
  QColor color;
  // elevation, margin and radius are plain numbers with no range check here; negative values pass
  // through unchanged.
  double elevation = 0;
  double margin = 0;
  double radius = 0;
  double borderWidth = 0;
  QColor borderColor;
  // Starts false, like every flag in these records.
  bool clipAntiAlias = false;

  // Compares fields in declaration order: doubles compare exactly, and QColor compares its spec
  // and components.
  bool operator==(const CardStyle&) const = default;
};

// Chips: stadium-shaped; a selected chip has no border.
struct ChipStyle {
  Q_GADGET
  QML_VALUE_TYPE(chipStyle)
  Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor)
  Q_PROPERTY(QColor selectedColor MEMBER selectedColor)
  Q_PROPERTY(QColor checkmarkColor MEMBER checkmarkColor)
  Q_PROPERTY(bool showCheckmark MEMBER showCheckmark)
  Q_PROPERTY(double borderWidth MEMBER borderWidth)
  Q_PROPERTY(QColor borderColor MEMBER borderColor)
  Q_PROPERTY(double selectedBorderWidth MEMBER selectedBorderWidth)
  Q_PROPERTY(bool stadium MEMBER stadium)

 public:
  QColor backgroundColor;
  QColor selectedColor;
  QColor checkmarkColor;
  // showCheckmark and checkmarkColor are independent fields; nothing here requires a colour when
  // the flag is set.
  bool showCheckmark = false;
  double borderWidth = 0;
  QColor borderColor;
  // Border width for the selected state, stored apart from borderWidth so each state keeps its own
  // value.
  double selectedBorderWidth = 0;
  // Only a flag; the shape itself is decided by the code that reads the record.
  bool stadium = false;

  bool operator==(const ChipStyle&) const = default;
};

// List tiles.
struct ListTileStyle {
  Q_GADGET
  QML_VALUE_TYPE(listTileStyle)
  Q_PROPERTY(QColor iconColor MEMBER iconColor)
  Q_PROPERTY(double titleSize MEMBER titleSize)
  Q_PROPERTY(QColor titleColor MEMBER titleColor)
  Q_PROPERTY(double subtitleSize MEMBER subtitleSize)
  Q_PROPERTY(QColor subtitleColor MEMBER subtitleColor)
  Q_PROPERTY(bool compact MEMBER compact)

 public:
  QColor iconColor;
  // Title and subtitle each pair a double size with a colour, and the sizes start at 0.
  double titleSize = 0;
  QColor titleColor;
  double subtitleSize = 0;
  QColor subtitleColor;
  bool compact = false;

  bool operator==(const ListTileStyle&) const = default;
};

// Dialogs.
struct DialogStyle {
  Q_GADGET
  QML_VALUE_TYPE(dialogStyle)
  Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor)
  Q_PROPERTY(QColor surfaceTintColor MEMBER surfaceTintColor)
  Q_PROPERTY(double radius MEMBER radius)
  Q_PROPERTY(double titleSize MEMBER titleSize)
  Q_PROPERTY(int titleWeight MEMBER titleWeight)
  Q_PROPERTY(QColor titleColor MEMBER titleColor)
  Q_PROPERTY(double contentSize MEMBER contentSize)
  Q_PROPERTY(QColor contentColor MEMBER contentColor)

 public:
  // backgroundColor and surfaceTintColor are separate values; no blending between them happens
  // here.
  QColor backgroundColor;
  QColor surfaceTintColor;
  double radius = 0;
  double titleSize = 0;
  // Weights are ints, unlike the double sizes, so a number assigned from QML is converted to an
  // integer.
  int titleWeight = 0;
  QColor titleColor;
  double contentSize = 0;
  QColor contentColor;

  bool operator==(const DialogStyle&) const = default;
};

// Bottom sheets: rounded top corners and a drag handle.
struct BottomSheetStyle {
  Q_GADGET
  QML_VALUE_TYPE(bottomSheetStyle)
  Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor)
  Q_PROPERTY(QColor modalBackgroundColor MEMBER modalBackgroundColor)
  Q_PROPERTY(QColor surfaceTintColor MEMBER surfaceTintColor)
  Q_PROPERTY(double topRadius MEMBER topRadius)
  Q_PROPERTY(bool showDragHandle MEMBER showDragHandle)
  Q_PROPERTY(QColor dragHandleColor MEMBER dragHandleColor)
  Q_PROPERTY(double dragHandleWidth MEMBER dragHandleWidth)
  Q_PROPERTY(double dragHandleHeight MEMBER dragHandleHeight)
  Q_PROPERTY(double maxWidth MEMBER maxWidth)

 public:
  QColor backgroundColor;
  // Kept separate from backgroundColor, so the modal and non-modal backgrounds can differ.
  QColor modalBackgroundColor;
  QColor surfaceTintColor;
  double topRadius = 0;
  // showDragHandle starts false and the drag-handle sizes start at 0; nothing in the struct ties
  // them together.
  bool showDragHandle = false;
  QColor dragHandleColor;
  double dragHandleWidth = 0;
  double dragHandleHeight = 0;
  // Starts at 0; no default width limit is set here.
  double maxWidth = 0;

  bool operator==(const BottomSheetStyle&) const = default;
};

// Snack bars, floating above the content.
struct SnackBarStyle {
  Q_GADGET
  QML_VALUE_TYPE(snackBarStyle)
  Q_PROPERTY(bool floating MEMBER floating)
  Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor)
  Q_PROPERTY(QColor contentColor MEMBER contentColor)
  Q_PROPERTY(double contentSize MEMBER contentSize)
  Q_PROPERTY(double elevation MEMBER elevation)
  Q_PROPERTY(double radius MEMBER radius)
  Q_PROPERTY(double insetHorizontal MEMBER insetHorizontal)
  Q_PROPERTY(double insetVertical MEMBER insetVertical)

 public:
  // Starts false, so the value comes from whatever fills the record.
  bool floating = false;
  QColor backgroundColor;
  QColor contentColor;
  double contentSize = 0;
  double elevation = 0;
  double radius = 0;
  // Horizontal and vertical insets are stored separately.
  double insetHorizontal = 0;
  double insetVertical = 0;

  bool operator==(const SnackBarStyle&) const = default;
};

// Tab bars: an underline indicator as wide as the label, no divider.
struct TabBarStyle {
  Q_GADGET
  QML_VALUE_TYPE(tabBarStyle)
  Q_PROPERTY(QColor indicatorColor MEMBER indicatorColor)
  Q_PROPERTY(double indicatorThickness MEMBER indicatorThickness)
  Q_PROPERTY(bool indicatorFitsLabel MEMBER indicatorFitsLabel)
  Q_PROPERTY(bool showDivider MEMBER showDivider)
  Q_PROPERTY(QColor labelColor MEMBER labelColor)
  Q_PROPERTY(double labelSize MEMBER labelSize)
  Q_PROPERTY(int labelWeight MEMBER labelWeight)
  Q_PROPERTY(QColor unselectedLabelColor MEMBER unselectedLabelColor)
  Q_PROPERTY(double unselectedLabelSize MEMBER unselectedLabelSize)
  Q_PROPERTY(int unselectedLabelWeight MEMBER unselectedLabelWeight)

 public:
  QColor indicatorColor;
  // A plain number that starts at 0, like the label sizes.
  double indicatorThickness = 0;
  bool indicatorFitsLabel = false;
  bool showDivider = false;
  // The selected label's colour, size and weight mirror the three unselected fields below, and
  // each of the six is set on its own.
  QColor labelColor;
  double labelSize = 0;
  int labelWeight = 0;
  QColor unselectedLabelColor;
  double unselectedLabelSize = 0;
  int unselectedLabelWeight = 0;

  bool operator==(const TabBarStyle&) const = default;
};

// Progress indicators.
struct ProgressIndicatorStyle {
  Q_GADGET
  QML_VALUE_TYPE(progressIndicatorStyle)
  Q_PROPERTY(QColor color MEMBER color)
  Q_PROPERTY(QColor linearTrackColor MEMBER linearTrackColor)

 public:
  QColor color;
  // The record holds only two colours and has no size or thickness field.
  QColor linearTrackColor;

  bool operator==(const ProgressIndicatorStyle&) const = default;
};

// The bottom navigation bar: no selection indicator.
struct BottomNavigationStyle {
  Q_GADGET
  QML_VALUE_TYPE(bottomNavigationStyle)
  Q_PROPERTY(double height MEMBER height)
  Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor)
  Q_PROPERTY(QColor surfaceTintColor MEMBER surfaceTintColor)
  Q_PROPERTY(bool showIndicator MEMBER showIndicator)
  Q_PROPERTY(double selectedIconSize MEMBER selectedIconSize)
  Q_PROPERTY(QColor selectedIconColor MEMBER selectedIconColor)
  Q_PROPERTY(double selectedLabelSize MEMBER selectedLabelSize)
  Q_PROPERTY(int selectedLabelWeight MEMBER selectedLabelWeight)
  Q_PROPERTY(QColor selectedLabelColor MEMBER selectedLabelColor)
  Q_PROPERTY(double unselectedIconSize MEMBER unselectedIconSize)
  Q_PROPERTY(QColor unselectedIconColor MEMBER unselectedIconColor)
  Q_PROPERTY(double unselectedLabelSize MEMBER unselectedLabelSize)
  Q_PROPERTY(int unselectedLabelWeight MEMBER unselectedLabelWeight)
  Q_PROPERTY(QColor unselectedLabelColor MEMBER unselectedLabelColor)

 public:
  // The bar's only overall size; icons and labels carry their own sizes for each state.
  double height = 0;
  QColor backgroundColor;
  QColor surfaceTintColor;
  bool showIndicator = false;
  // Each selected field has an unselected twin of the same type further down.
  double selectedIconSize = 0;
  QColor selectedIconColor;
  double selectedLabelSize = 0;
  int selectedLabelWeight = 0;
  QColor selectedLabelColor;
  double unselectedIconSize = 0;
  QColor unselectedIconColor;
  double unselectedLabelSize = 0;
  int unselectedLabelWeight = 0;
  QColor unselectedLabelColor;

  bool operator==(const BottomNavigationStyle&) const = default;
};

// Dividers.
struct DividerStyle {
  Q_GADGET
  QML_VALUE_TYPE(dividerStyle)
  Q_PROPERTY(QColor color MEMBER color)
  Q_PROPERTY(double thickness MEMBER thickness)

 public:
  QColor color;
  // Starts at 0, like every numeric field here.
  double thickness = 0;

  bool operator==(const DividerStyle&) const = default;
};

// Pop-up menus, lifted by a soft shadow in `shadowColor`.
struct PopupMenuStyle {
  Q_GADGET
  QML_VALUE_TYPE(popupMenuStyle)
  Q_PROPERTY(QColor color MEMBER color)
  Q_PROPERTY(double radius MEMBER radius)
  Q_PROPERTY(double elevation MEMBER elevation)
  Q_PROPERTY(QColor surfaceTintColor MEMBER surfaceTintColor)
  Q_PROPERTY(QColor iconColor MEMBER iconColor)
  Q_PROPERTY(QColor shadowColor MEMBER shadowColor)

 public:
  QColor color;
  double radius = 0;
  double elevation = 0;
  QColor surfaceTintColor;
  QColor iconColor;
  // Set independently of color and surfaceTintColor.
  QColor shadowColor;

  bool operator==(const PopupMenuStyle&) const = default;
};

// Search bars.
struct SearchBarStyle {
  Q_GADGET
  QML_VALUE_TYPE(searchBarStyle)
  Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor)
  Q_PROPERTY(double elevation MEMBER elevation)
  Q_PROPERTY(double radius MEMBER radius)
  Q_PROPERTY(double textSize MEMBER textSize)
  Q_PROPERTY(QColor textColor MEMBER textColor)
  Q_PROPERTY(double hintSize MEMBER hintSize)
  Q_PROPERTY(QColor hintColor MEMBER hintColor)

 public:
  QColor backgroundColor;
  double elevation = 0;
  double radius = 0;
  // Text and hint each pair a size with a colour, and the two pairs are set independently.
  double textSize = 0;
  QColor textColor;
  double hintSize = 0;
  QColor hintColor;

  bool operator==(const SearchBarStyle&) const = default;
};

// Scroll bars: the thumb is always drawn and turns more opaque under the pointer.
struct ScrollBarStyle {
  Q_GADGET
  QML_VALUE_TYPE(scrollBarStyle)
  Q_PROPERTY(bool thumbAlwaysVisible MEMBER thumbAlwaysVisible)
  Q_PROPERTY(double thickness MEMBER thickness)
  Q_PROPERTY(double radius MEMBER radius)
  Q_PROPERTY(QColor thumbColor MEMBER thumbColor)
  Q_PROPERTY(QColor thumbHoveredColor MEMBER thumbHoveredColor)

 public:
  // Starts false, like every flag here.
  bool thumbAlwaysVisible = false;
  double thickness = 0;
  double radius = 0;
  QColor thumbColor;
  // A separate colour for the hovered thumb; no opacity is derived from thumbColor in this struct.
  QColor thumbHoveredColor;

  bool operator==(const ScrollBarStyle&) const = default;
};

// Text inputs: filled, with an outline that shows only when focused or in error.
struct InputStyle {
  Q_GADGET
  QML_VALUE_TYPE(inputStyle)
  Q_PROPERTY(bool filled MEMBER filled)
  Q_PROPERTY(QColor fillColor MEMBER fillColor)
  Q_PROPERTY(double contentPadding MEMBER contentPadding)
  Q_PROPERTY(double hintSize MEMBER hintSize)
  Q_PROPERTY(QColor hintColor MEMBER hintColor)
  Q_PROPERTY(QString floatingLabelBehavior MEMBER floatingLabelBehavior)
  Q_PROPERTY(QString floatingLabelAlignment MEMBER floatingLabelAlignment)
  Q_PROPERTY(bool dense MEMBER dense)
  Q_PROPERTY(double borderRadius MEMBER borderRadius)
  Q_PROPERTY(double borderWidth MEMBER borderWidth)
  Q_PROPERTY(QColor enabledBorderColor MEMBER enabledBorderColor)
  Q_PROPERTY(QColor borderColor MEMBER borderColor)
  Q_PROPERTY(QColor focusedBorderColor MEMBER focusedBorderColor)
  Q_PROPERTY(QColor errorBorderColor MEMBER errorBorderColor)
  Q_PROPERTY(QColor focusedErrorBorderColor MEMBER focusedErrorBorderColor)

 public:
  bool filled = false;
  QColor fillColor;
  double contentPadding = 0;
  double hintSize = 0;
  QColor hintColor;
  // Free-form strings that default to empty; no set of accepted values is checked here.
  QString floatingLabelBehavior;
  QString floatingLabelAlignment;
  bool dense = false;
  double borderRadius = 0;
  double borderWidth = 0;
  // Five border colours, one per field; the record itself does not choose between them.
  QColor enabledBorderColor;
  QColor borderColor;
  QColor focusedBorderColor;
  QColor errorBorderColor;
  QColor focusedErrorBorderColor;

  bool operator==(const InputStyle&) const = default;
};

// Text cursor, selection and selection handles.
struct TextSelectionStyle {
  Q_GADGET
  QML_VALUE_TYPE(textSelectionStyle)
  Q_PROPERTY(QColor cursorColor MEMBER cursorColor)
  Q_PROPERTY(QColor selectionColor MEMBER selectionColor)
  Q_PROPERTY(QColor selectionHandleColor MEMBER selectionHandleColor)

 public:
  QColor cursorColor;
  // Cursor, selection and handle colours are three independent values.
  QColor selectionColor;
  QColor selectionHandleColor;

  bool operator==(const TextSelectionStyle&) const = default;
};

// App bars: flat also under scrolled content, a hairline at the bottom, title centred.
struct AppBarStyle {
  Q_GADGET
  QML_VALUE_TYPE(appBarStyle)
  Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor)
  Q_PROPERTY(double elevation MEMBER elevation)
  Q_PROPERTY(double scrolledUnderElevation MEMBER scrolledUnderElevation)
  Q_PROPERTY(QColor surfaceTintColor MEMBER surfaceTintColor)
  Q_PROPERTY(double bottomBorderWidth MEMBER bottomBorderWidth)
  Q_PROPERTY(QColor bottomBorderColor MEMBER bottomBorderColor)
  Q_PROPERTY(QColor iconColor MEMBER iconColor)
  Q_PROPERTY(bool centerTitle MEMBER centerTitle)
  Q_PROPERTY(double titleSpacing MEMBER titleSpacing)
  Q_PROPERTY(double titleSize MEMBER titleSize)
  Q_PROPERTY(int titleWeight MEMBER titleWeight)
  Q_PROPERTY(QColor titleColor MEMBER titleColor)

 public:
  QColor backgroundColor;
  double elevation = 0;
  // Stored apart from elevation, so the two can differ.
  double scrolledUnderElevation = 0;
  QColor surfaceTintColor;
  // The bottom border is a width and colour pair, with the width starting at 0.
  double bottomBorderWidth = 0;
  QColor bottomBorderColor;
  QColor iconColor;
  bool centerTitle = false;
  double titleSpacing = 0;
  double titleSize = 0;
  int titleWeight = 0;
  QColor titleColor;

  bool operator==(const AppBarStyle&) const = default;
};

// One kind of button. All kinds are capsules (stadium-shaped).
struct ButtonStyle {
  Q_GADGET
  QML_VALUE_TYPE(buttonStyle)
  Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor)
  Q_PROPERTY(QColor foregroundColor MEMBER foregroundColor)
  Q_PROPERTY(double elevation MEMBER elevation)
  Q_PROPERTY(double borderWidth MEMBER borderWidth)
  Q_PROPERTY(QColor borderColor MEMBER borderColor)
  Q_PROPERTY(double minWidth MEMBER minWidth)
  Q_PROPERTY(double minHeight MEMBER minHeight)
  Q_PROPERTY(double paddingHorizontal MEMBER paddingHorizontal)
  Q_PROPERTY(double paddingVertical MEMBER paddingVertical)
  Q_PROPERTY(double labelSize MEMBER labelSize)
  Q_PROPERTY(int labelWeight MEMBER labelWeight)
  Q_PROPERTY(bool stadium MEMBER stadium)

 public:
  QColor backgroundColor;
  QColor foregroundColor;
  double elevation = 0;
  double borderWidth = 0;
  QColor borderColor;
  double minWidth = 0;
  double minHeight = 0;
  // Horizontal and vertical padding are stored separately, beside the minimum width and height.
  double paddingHorizontal = 0;
  double paddingVertical = 0;
  double labelSize = 0;
  int labelWeight = 0;
  bool stadium = false;

  bool operator==(const ButtonStyle&) const = default;
};

// Segmented buttons.
struct SegmentedButtonStyle {
  Q_GADGET
  QML_VALUE_TYPE(segmentedButtonStyle)
  Q_PROPERTY(QColor selectedBackgroundColor MEMBER selectedBackgroundColor)
  Q_PROPERTY(QColor selectedForegroundColor MEMBER selectedForegroundColor)
  Q_PROPERTY(QColor selectedBorderColor MEMBER selectedBorderColor)
  Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor)
  Q_PROPERTY(QColor foregroundColor MEMBER foregroundColor)
  Q_PROPERTY(QColor borderColor MEMBER borderColor)

 public:
  // Three selected colours that mirror the three unselected ones below, field for field.
  QColor selectedBackgroundColor;
  QColor selectedForegroundColor;
  QColor selectedBorderColor;
  QColor backgroundColor;
  QColor foregroundColor;
  QColor borderColor;

  // Equality covers all six colours.
  bool operator==(const SegmentedButtonStyle&) const = default;
};
