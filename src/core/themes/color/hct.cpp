/*
 * Converts between sRGB colours and hue, chroma and tone. Hue and chroma follow the CAM16 model
 * under one fixed set of viewing conditions, and tone is L*. The forward path, cam16HueChroma,
 * takes a colour through linearisation, a cone-space adaptation and the opponent axes. The reverse
 * path, solveToArgb, first tries an exact solution by iterating on CAM16 lightness. When that
 * lands outside sRGB, it searches the gamut boundary at the requested luminance for the requested
 * hue. Both paths read the same cached ViewingConditions, and Hct stores the re-measured values of
 * whichever sRGB colour results.
 */
#include "core/themes/color/hct.h"

#include <cmath>
#include <numbers>

#include "core/themes/color/color_math.h"

using color_math::Mat3;
using color_math::Vec3;

namespace {

// CAM16 viewing conditions: D65 white, an adapting luminance of a mid-grey surround at 200 lux,
// a background of L* 50, average surround, illuminant not discounted.
struct ViewingConditions {
  // Each value is computed once in make(). n is the Y of L* 50 over the white's Y, and z = 1.48 +
  // sqrt(n). nbb and ncb are both 0.725 / n^0.2, and nc equals the surround factor f. fl comes
  // from the adapting luminance, fLRoot = fl^0.25, and aw is the white's achromatic response.
  double n, aw, nbb, ncb, c, nc, fl, fLRoot, z;
  // Per-channel gain that blends full adaptation (100 over the white's cone response) with no
  // adaptation (1), weighted by the degree d.
  Vec3 rgbD;

  // A function-local static, so make() runs once on first use and the initialisation is
  // thread-safe under C++11 and later; every caller shares this instance.
  static const ViewingConditions& standard() {
    static const ViewingConditions conditions = make();
    return conditions;
  }

  static ViewingConditions make() {
    // D65 white point in XYZ, scaled so that Y is 100.
    const Vec3 white = {95.047, 100.0, 108.883};
    const double adaptingLuminance =
        (200.0 / std::numbers::pi) * color_math::yFromLstar(50.0) / 100.0;
    const double backgroundLstar = 50.0;
    const double surround = 2.0;
    // The white's response in cone space. The same three rows reappear in cam16HueChroma and must
    // stay identical there, or white would not map to the same cone values.
    const double rW = white[0] * 0.401288 + white[1] * 0.650173 + white[2] * -0.051461;
    const double gW = white[0] * -0.250268 + white[1] * 1.204414 + white[2] * 0.045854;
    const double bW = white[0] * -0.002079 + white[1] * 0.048952 + white[2] * 0.953127;
    // A surround of 2.0 gives f = 1.0, so c takes the upper branch with t = 1 and comes out as
    // 0.69.
    const double f = 0.8 + surround / 10.0;
    const auto lerp = [](double a, double b, double t) { return (1.0 - t) * a + t * b; };
    const double c =
        f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    // Degree of adaptation. The next line clamps it to [0, 1], which keeps each gain in rgbD
    // between 1 and 100 over the white's channel.
    double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    d = d > 1.0 ? 1.0 : d < 0.0 ? 0.0 : d;
    const Vec3 rgbD = {d * (100.0 / rW) + 1.0 - d, d * (100.0 / gW) + 1.0 - d,
                       d * (100.0 / bW) + 1.0 - d};
    // k, k4 and k4F build the luminance-level adaptation factor fl from the adapting luminance
    // alone.
    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    const double fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    const double n = color_math::yFromLstar(backgroundLstar) / white[1];
    const double z = 1.48 + std::sqrt(n);
    const double nbb = 0.725 / std::pow(n, 0.2);
    // factors and rgbA put the adapted white through the same compression as chromaticAdaptation;
    // the input is positive, so no sign handling is needed. aw then weights the three results by
    // 2, 1 and 0.05.
    const Vec3 factors = {std::pow((fl * rgbD[0] * rW) / 100.0, 0.42),
                          std::pow((fl * rgbD[1] * gW) / 100.0, 0.42),
                          std::pow((fl * rgbD[2] * bW) / 100.0, 0.42)};
    const Vec3 rgbA = {(400.0 * factors[0]) / (factors[0] + 27.13),
                       (400.0 * factors[1]) / (factors[1] + 27.13),
                       (400.0 * factors[2]) / (factors[2] + 27.13)};
    const double aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * nbb;
    // Aggregate initialisation follows field order: n, aw, nbb, ncb, c, nc, fl, fLRoot, z, rgbD.
    // Reordering the fields silently reassigns these values. Here nc takes f and ncb repeats nbb.
    return {n, aw, nbb, nbb, c, f, fl, std::pow(fl, 0.25), z, rgbD};
  }
};

// Compresses a scaled cone response: |x|^0.42 is mapped into (0, 400) by 400·af/(af + 27.13), then
// the sign is restored so negative responses stay negative. Example: x = 1 gives af = 1 and a
// result of 400/28.13 ≈ 14.2.
double chromaticAdaptation(double component) {
  const double af = std::pow(std::abs(component), 0.42);
  return color_math::signum(component) * 400.0 * af / (af + 27.13);
}

// CAM16 hue (degrees) and chroma of an sRGB colour.
void cam16HueChroma(QRgb argb, double& hue, double& chroma) {
  const ViewingConditions& vc = ViewingConditions::standard();
  // Each 8-bit channel is linearised first because the XYZ rows below apply to linear light.
  const double redL = color_math::linearized(qRed(argb));
  const double greenL = color_math::linearized(qGreen(argb));
  const double blueL = color_math::linearized(qBlue(argb));
  // sRGB-to-XYZ rows for a D65 white. The y row uses the same luminance weights as kYFromLinrgb.
  const double x = 0.41233895 * redL + 0.35762064 * greenL + 0.18051042 * blueL;
  const double y = 0.2126 * redL + 0.7152 * greenL + 0.0722 * blueL;
  const double z = 0.01932141 * redL + 0.11916382 * greenL + 0.95034478 * blueL;
  const double rC = 0.401288 * x + 0.650173 * y - 0.051461 * z;
  const double gC = -0.250268 * x + 1.204414 * y + 0.045854 * z;
  const double bC = -0.002079 * x + 0.048952 * y + 0.953127 * z;
  // Apply the per-channel adaptation gains, then scale by fl / 100 before compression.
  const double rD = vc.rgbD[0] * rC;
  const double gD = vc.rgbD[1] * gC;
  const double bD = vc.rgbD[2] * bC;
  const double rA = chromaticAdaptation(vc.fl * rD / 100.0);
  const double gA = chromaticAdaptation(vc.fl * gD / 100.0);
  const double bA = chromaticAdaptation(vc.fl * bD / 100.0);
  // a and b are the two opponent axes that set the hue angle. u goes into the chroma denominator,
  // and p2 into the achromatic response.
  const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
  const double b = (rA + gA - 2.0 * bA) / 9.0;
  const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
  const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;
  // atan2 yields (-180, 180] in degrees, and negative values are raised by 360 so hue lands in [0,
  // 360).
  const double atanDegrees = (std::atan2(b, a) * 180.0) / std::numbers::pi;
  hue = atanDegrees < 0      ? atanDegrees + 360.0
        : atanDegrees >= 360 ? atanDegrees - 360.0
                             : atanDegrees;
  const double ac = p2 * vc.nbb;
  // Lightness J is the achromatic response relative to the white's aw. A colour matching white
  // gives ac = aw and J = 100.
  const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
  // Hues below 20.14° are raised by 360 so the eccentricity term always sees a hue in [20.14,
  // 380.14).
  const double huePrime = hue < 20.14 ? hue + 360 : hue;
  const double eHue = 0.25 * (std::cos((huePrime * std::numbers::pi) / 180.0 + 2.0) + 3.8);
  const double p1 = (50000.0 / 13.0) * eHue * vc.nc * vc.ncb;
  // t grows with the opponent magnitude sqrt(a² + b²). For a grey, a = b = 0, so t, alpha and
  // chroma are all 0.
  const double t = (p1 * std::sqrt(a * a + b * b)) / (u + 0.305);
  const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
  // Chroma scales alpha by sqrt(J/100), so black (J = 0) has zero chroma whatever its hue.
  chroma = alpha * std::sqrt(j / 100.0);
}

// Solving hue, chroma and tone back to sRGB. The matrices fold the CAM16 adaptation of the
// standard viewing conditions into linear RGB; the critical planes are the linear values at
// which an 8-bit sRGB component changes.
constexpr Mat3 kScaledDiscountFromLinrgb = {{
    {0.0012008335687845040, 0.0023896944921708890, 0.00027957428858611241},
    {0.00058910866513759992, 0.0029785502573438758, 0.00032706661040083978},
    {0.00010146692491640572, 0.00053642143591866936, 0.0032979401770712076},
}};
// Undoes kScaledDiscountFromLinrgb. findResultByJ uses it to turn unadapted responses back into
// linear RGB, while the forward matrix feeds hueOf.
constexpr Mat3 kLinrgbFromScaledDiscount = {{
    {1373.2198709594231, -1100.4251190754821, -7.2786810891012133},
    {-271.81596907790299, 559.65804659407331, -32.460474827911938},
    {1.9622899599665666, -57.173814538844006, 308.72331978123850},
}};
// Luminance weights shared by nthVertex and findResultByJ, so the boundary search and the exact
// solver measure Y the same way.
constexpr Vec3 kYFromLinrgb = {0.2126, 0.7152, 0.0722};
// Ascending order: bisectToLimit indexes this table by plane number and relies on a larger index
// giving a larger linear value.
constexpr double kCriticalPlanes[255] = {
    0.015176349177441876, 0.045529047532325624, 0.075881745887209376, 0.10623444424209313,
    0.13658714259697685,  0.16693984095186062,  0.19729253930674434,  0.22764523766162811,
    0.25799793601651189,  0.28835063437139563,  0.31883009044305322,  0.35092593495812302,
    0.38483149330964261,  0.42057480301049466,  0.45818327405283799,  0.49768372502740232,
    0.53910241598063813,  0.58246507840408979,  0.62779694269141073,  0.67512276334986232,
    0.72446684221289215,  0.77585304986678605,  0.82930484547623295,  0.88484529516984978,
    0.94249708912660901,  1.0022825574869039,   1.0642236851973577,   1.1283421258858297,
    1.1946592148522128,   1.2631959812511864,   1.3339731595349034,   1.4070112002164470,
    1.4823302800086415,   1.5599503113873272,   1.6398909516233677,   1.7221716113234105,
    1.8068114625156377,   1.8938294463134073,   1.9832442801866852,   2.0750744648685511,
    2.1693382909216234,   2.2660538449872063,   2.3652390157379499,   2.4669114995532007,
    2.5710888059345764,   2.6777882626779785,   2.7870270208169257,   2.8988220593509970,
    3.0131901897720907,   3.1301480604002863,   3.2497121605402226,   3.3718988244681087,
    3.4967242352587946,   3.6242044284616388,   3.7543552956333111,   3.8871925877351581,
    4.0227319184021848,   4.1609887670902888,   4.3019784821079412,   4.4457162835380917,
    4.5922172660557461,   4.7414964016462822,   4.8935685422292980,   5.0484484221924877,
    5.2061506608397199,   5.3666897647573375,   5.5300801301023865,   5.6963360448162943,
    5.8654716907673539,   6.0375011458250816,   6.2124383858694747,   6.3902972867379244,
    6.5710916261124606,   6.7548350853498045,   6.9415412512566110,   7.1312236178121431,
    7.3238955878405427,   7.5195704746346665,   7.7182615035334345,   7.9199818134545037,
    8.1247444583840416,   8.3325624088251651,   8.5434485532067033,   8.7574156992536825,
    8.9744765753210629,   9.1946438316919767,   9.4179300418418386,   9.6443477036695029,
    9.8739092406966940,   10.106627003236781,   10.342513269534024,   10.581580246874269,
    10.823840072668100,   11.069304815507364,   11.317986476196008,   11.569896988756009,
    11.825048221409341,   12.083451977536606,   12.345119996613247,   12.610063955123938,
    12.878295467455942,   13.149826086772048,   13.424667305863720,   13.702830557985108,
    13.984327217668513,   14.269168601521828,   14.557365969008560,   14.848930523210871,
    15.143873411576273,   15.442205726648320,   15.743938506781891,   16.049082736843371,
    16.357649348896341,   16.669649222873041,   16.985093187232053,   17.303992019602688,
    17.626356447416249,   17.952197148524760,   18.281524751807332,   18.614349837764564,
    18.950682939101380,   19.290534541298456,   19.633915083172692,   19.980834957426890,
    20.331304511189067,   20.685334046541502,   21.042933821039977,   21.404114048223256,
    21.768884898113221,   22.137256497705877,   22.509238931453279,   22.884842241736916,
    23.264076429332462,   23.646951453866301,   24.033477234264016,   24.423663649190829,
    24.817520537484558,   25.215057698580889,   25.616284892931379,   26.021211842414342,
    26.429848230738664,   26.842203703840827,   27.258287870275353,   27.678110301598522,
    28.101680532745970,   28.529008062403893,   28.960102353374221,   29.394972832933959,
    29.833628893188450,   30.276079891419332,   30.722335150426627,   31.172403958865512,
    31.626295571577849,   32.084019209918367,   32.545584062075918,   33.010999283389665,
    33.480273996660301,   33.953417292456834,   34.430438229418264,   34.911345834551085,
    35.396149103522070,   35.884857000946710,   36.377478460673487,   36.874022386063821,
    37.374497650267891,   37.878913096496589,   38.387277538289261,   38.899599759777850,
    39.415888515946968,   39.936152532890539,   40.460400508064545,   40.988641110536292,
    41.520882981230194,   42.057134733170159,   42.597404951718396,   43.141702194811224,
    43.690034993191297,   44.242411850636969,   44.798841244188324,   45.359331624370171,
    45.923891415412093,   46.492529015465522,   47.065252796817916,   47.642071106104090,
    48.222992264514680,   48.808024568002054,   49.397176287483298,   49.990455669040799,
    50.587870934119984,   51.189430279724725,   51.795141878610139,   52.405013879472882,
    53.019054407139201,   53.637271562750364,   54.259673423945976,   54.886268045044929,
    55.517063457223934,   56.152067668694237,   56.791288664875736,   57.434734408569163,
    58.082412840126210,   58.734331877617365,   59.390499416998068,   60.050923332272511,
    60.715611475655585,   61.384571677733113,   62.057811747619894,   62.735339473115900,
    63.417162620860914,   64.103288936486919,   64.793726144769209,   65.488481949775291,
    66.187564035012244,   66.890980063572584,   67.598737678278084,   68.310844501822217,
    69.027308136910932,   69.748136166401636,   70.473336153441068,   71.202915641601038,
    71.936882155013123,   72.675243198501718,   73.418006257715419,   74.165178799257333,
    74.916768270813606,   75.672782101280717,   76.433227700891464,   77.198112461339306,
    77.967443755901670,   78.741228939561736,   79.519475349129038,   80.302190303358685,
    81.089381103069343,   81.881055031259990,   82.677219353225411,   83.477881316670604,
    84.283048151823721,   85.092727071548083,   85.906925271453019,   86.725649930003428,
    87.548908208628191,   88.376707251827696,   89.209054187280103,   90.045956125946546,
    90.887420162175175,   91.733453373804380,   92.584062822264912,   93.439255552680663,
    94.299038593969016,   95.163418958939687,   96.032403644392744,   96.905999631215906,
    97.784213884480437,   98.667053353536602,   99.554524972107757,
};

// Wraps an angle into [0, 2π) by adding 8π first so fmod sees a positive value; this holds for
// angles above -8π. Example: -π/2 becomes 7.5π, then 1.5π.
double sanitizeRadians(double angle) {
  return std::fmod(angle + std::numbers::pi * 8, std::numbers::pi * 2);
}

// Hue in radians of a linear RGB point, computed as in cam16HueChroma but with the adaptation
// folded into one matrix. The result stays in (-π, π]; callers compare hues only through
// areInCyclicOrder, so the range does not matter.
double hueOf(const Vec3& linrgb) {
  const Vec3 scaled = color_math::multiply(linrgb, kScaledDiscountFromLinrgb);
  const double rA = chromaticAdaptation(scaled[0]);
  const double gA = chromaticAdaptation(scaled[1]);
  const double bA = chromaticAdaptation(scaled[2]);
  const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
  const double b = (rA + gA - 2.0 * bA) / 9.0;
  return std::atan2(b, a);
}

// True when b comes before c going forward from a around the circle. Example in degrees: a = 350,
// b = 10, c = 30 gives 20 < 40, so true; swapping b and c gives false.
bool areInCyclicOrder(double a, double b, double c) {
  return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

// Returns the point on the line from source to target whose coordinate on axis equals coordinate.
// Example: an axis value of 10 in source and 30 in target, with coordinate 15, gives t = 0.25.
// Equal axis values would divide by zero, and bisectToLimit skips them.
Vec3 setCoordinate(const Vec3& source, double coordinate, const Vec3& target, int axis) {
  const double t = (coordinate - source[axis]) / (target[axis] - source[axis]);
  return {source[0] + (target[0] - source[0]) * t, source[1] + (target[1] - source[1]) * t,
          source[2] + (target[2] - source[2]) * t};
}

// Inside the RGB cube on the 0–100 linear scale.
bool isBounded(double x) {
  return 0.0 <= x && x <= 100.0;
}

// The n-th of the 12 edges of the RGB cube intersected with the plane of luminance y, or
// {-1, -1, -1} when the edge does not cross it.
Vec3 nthVertex(double y, int n) {
  const double kR = kYFromLinrgb[0];
  const double kG = kYFromLinrgb[1];
  const double kB = kYFromLinrgb[2];
  // n picks the free channel by block (0–3 red, 4–7 green, 8–11 blue). Bit 1 of n sets coordA and
  // bit 0 sets coordB, each to 0 or 100. Example: y = 50, n = 4 gives blue = red = 0 and green =
  // 50 / 0.7152 ≈ 69.9, which is inside the cube.
  const double coordA = n % 4 <= 1 ? 0.0 : 100.0;
  const double coordB = n % 2 == 0 ? 0.0 : 100.0;
  if (n < 4) {
    const double g = coordA, b = coordB;
    const double r = (y - g * kG - b * kB) / kR;
    return isBounded(r) ? Vec3{r, g, b} : Vec3{-1.0, -1.0, -1.0};
  }
  if (n < 8) {
    const double b = coordA, r = coordB;
    const double g = (y - r * kR - b * kB) / kG;
    return isBounded(g) ? Vec3{r, g, b} : Vec3{-1.0, -1.0, -1.0};
  }
  const double r = coordA, g = coordB;
  const double b = (y - r * kR - g * kG) / kB;
  return isBounded(b) ? Vec3{r, g, b} : Vec3{-1.0, -1.0, -1.0};
}

// Walks the 12 edge crossings of the luminance plane and narrows to two crossings whose hue arc
// contains targetHue. The first valid crossing seeds both ends and the second is always taken.
// Later crossings are used only when their hue lies between the current ends. Without any
// crossing, both outputs stay {-1, -1, -1}.
void bisectToSegment(double y, double targetHue, Vec3& left, Vec3& right) {
  left = {-1.0, -1.0, -1.0};
  right = left;
  double leftHue = 0.0;
  double rightHue = 0.0;
  bool initialized = false;
  bool uncut = true;
  for (int n = 0; n < 12; n++) {
    const Vec3 mid = nthVertex(y, n);
    if (mid[0] < 0) continue;
    const double midHue = hueOf(mid);
    if (!initialized) {
      left = mid;
      right = mid;
      leftHue = midHue;
      rightHue = midHue;
      initialized = true;
      continue;
    }
    if (uncut || areInCyclicOrder(leftHue, midHue, rightHue)) {
      uncut = false;
      // Keep the half of the arc that still holds targetHue. If targetHue lies between leftHue and
      // midHue, mid becomes the right end; otherwise it becomes the left.
      if (areInCyclicOrder(leftHue, targetHue, midHue)) {
        right = mid;
        rightHue = midHue;
      } else {
        left = mid;
        leftHue = midHue;
      }
    }
  }
}

// Refines the segment from bisectToSegment by bisecting along each channel that differs between
// its ends. Each probe steps only onto a critical plane, so it sits where an 8-bit value changes.
// The function returns the midpoint of the final ends.
Vec3 bisectToLimit(double y, double targetHue) {
  Vec3 left, right;
  bisectToSegment(y, targetHue, left, right);
  // Only the left hue is tracked, because every test is made against leftHue and the right end's
  // hue is never read.
  double leftHue = hueOf(left);
  for (int axis = 0; axis < 3; axis++) {
    if (left[axis] == right[axis]) continue;
    int lPlane, rPlane;
    // Plane indices are rounded outward in the direction of travel, floor at the low end and ceil
    // at the high end, so the bracket covers both endpoints.
    if (left[axis] < right[axis]) {
      lPlane = static_cast<int>(std::floor(color_math::trueDelinearized(left[axis]) - 0.5));
      rPlane = static_cast<int>(std::ceil(color_math::trueDelinearized(right[axis]) - 0.5));
    } else {
      lPlane = static_cast<int>(std::ceil(color_math::trueDelinearized(left[axis]) - 0.5));
      rPlane = static_cast<int>(std::floor(color_math::trueDelinearized(right[axis]) - 0.5));
    }
    // At most eight halvings; the loop stops early once the bracket spans one plane or less.
    for (int i = 0; i < 8; i++) {
      if (std::abs(rPlane - lPlane) <= 1) break;
      const int mPlane = static_cast<int>(std::floor((lPlane + rPlane) / 2.0));
      const Vec3 mid = setCoordinate(left, kCriticalPlanes[mPlane], right, axis);
      const double midHue = hueOf(mid);
      if (areInCyclicOrder(leftHue, targetHue, midHue)) {
        right = mid;
        rPlane = mPlane;
      } else {
        left = mid;
        leftHue = midHue;
        lPlane = mPlane;
      }
    }
  }
  return {(left[0] + right[0]) / 2, (left[1] + right[1]) / 2, (left[2] + right[2]) / 2};
}

// Undoes chromaticAdaptation: af = 27.13·|A| / (400 − |A|), then af^(1/0.42) with the sign
// restored. A negative base, which comes from |A| above 400, is clamped to 0. Example: A = 200
// gives af = 27.13.
double inverseChromaticAdaptation(double adapted) {
  const double adaptedAbs = std::abs(adapted);
  const double base = std::max(0.0, 27.13 * adaptedAbs / (400.0 - adaptedAbs));
  return color_math::signum(adapted) * std::pow(base, 1.0 / 0.42);
}

// Newton's method on J for the exact colour; 0 when it falls outside sRGB.
QRgb findResultByJ(double hueRadians, double chroma, double y) {
  // The starting guess for J comes from the target luminance y.
  double j = std::sqrt(y) * 11.0;
  const ViewingConditions& vc = ViewingConditions::standard();
  // Terms that depend only on hue and the viewing conditions are computed once, outside the loop.
  const double tInnerCoeff = 1 / std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
  const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
  const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
  const double hSin = std::sin(hueRadians);
  const double hCos = std::cos(hueRadians);
  for (int round = 0; round < 5; round++) {
    const double jNormalized = j / 100.0;
    // Zero chroma or zero J gives alpha 0, and so a grey, without dividing by sqrt(0).
    const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(jNormalized);
    const double t = std::pow(alpha * tInnerCoeff, 1.0 / 0.9);
    const double ac = vc.aw * std::pow(jNormalized, 1.0 / vc.c / vc.z);
    const double p2 = ac / vc.nbb;
    // gamma is the opponent magnitude that reproduces the requested chroma at this J and hue. a
    // and b are its projections onto the hue direction.
    const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11 * t * hCos + 108.0 * t * hSin);
    const double a = gamma * hCos;
    const double b = gamma * hSin;
    // Invert the opponent equations to per-channel adapted responses, then undo the compression
    // and the adaptation.
    const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
    const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
    const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
    const Vec3 scaled = {inverseChromaticAdaptation(rA), inverseChromaticAdaptation(gA),
                         inverseChromaticAdaptation(bA)};
    const Vec3 linrgb = color_math::multiply(scaled, kLinrgbFromScaledDiscount);
    // A negative channel means the colour lies outside sRGB at this J. Returning 0 tells
    // solveToArgb to fall back to bisectToLimit.
    if (linrgb[0] < 0 || linrgb[1] < 0 || linrgb[2] < 0) return 0;
    const double fnj =
        kYFromLinrgb[0] * linrgb[0] + kYFromLinrgb[1] * linrgb[1] + kYFromLinrgb[2] * linrgb[2];
    if (fnj <= 0) return 0;
    // Accept once Y is within 0.002 of the target, or on the fifth round. A channel above 100.01
    // is out of gamut and also returns 0; the small slack absorbs rounding.
    if (round == 4 || std::abs(fnj - y) < 0.002) {
      if (linrgb[0] > 100.01 || linrgb[1] > 100.01 || linrgb[2] > 100.01) return 0;
      return color_math::argbFromLinrgb(linrgb);
    }
    // Newton step on Y(J) ≈ k·J², whose derivative is 2·Y/J; this gives exactly j − (fnj − y)·j /
    // (2·fnj).
    j = j - (fnj - y) * j / (2 * fnj);
  }
  return 0;
}

// When chroma is negligible, or tone is at black or white, hue is undefined, so a grey is built
// from tone alone.
QRgb solveToArgb(double hueDegrees, double chroma, double lstar) {
  if (chroma < 0.0001 || lstar < 0.0001 || lstar > 99.9999) {
    return color_math::argbFromLstar(lstar);
  }
  hueDegrees = color_math::sanitizeDegrees(hueDegrees);
  const double hueRadians = hueDegrees / 180 * std::numbers::pi;
  const double y = color_math::yFromLstar(lstar);
  // 0 means no exact in-gamut colour was found. The fallback keeps the hue and reduces chroma by
  // taking the gamut boundary at this luminance.
  const QRgb exact = findResultByJ(hueRadians, chroma, y);
  if (exact != 0) return exact;
  return color_math::argbFromLinrgb(bisectToLimit(y, hueRadians));
}

}  // namespace

// Hue and chroma are re-measured from the stored colour, so after from() they reflect what sRGB
// allowed rather than the requested values.
Hct::Hct(QRgb argb) : argb_(argb) {
  cam16HueChroma(argb, hue_, chroma_);
  tone_ = color_math::lstarFromArgb(argb);
}

// The private constructor measures the solved colour, so chroma() can come out lower than the
// chroma passed in.
Hct Hct::from(double hue, double chroma, double tone) {
  return Hct(solveToArgb(hue, chroma, tone));
}

Hct Hct::fromArgb(QRgb argb) {
  return Hct(argb);
}
