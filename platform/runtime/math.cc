// The floating-point functions that drawing and animation use, on the x87 unit.

#include <cstdint>

namespace {

// From here on a double has no fraction.
constexpr double kFirstWhole = 1ull << 52;

long double Log2(long double x) {
  long double result;
  asm("fyl2x" : "=t"(result) : "0"(x), "u"(1.0L) : "st(1)");
  return result;
}

long double Exp2(long double x) {
  // The instruction takes only the fraction; the whole part goes into the exponent.
  long double whole, fraction_power, result;
  asm("frndint" : "=t"(whole) : "0"(x));
  asm("f2xm1" : "=t"(fraction_power) : "0"(x - whole));
  asm("fscale" : "=t"(result) : "0"(fraction_power + 1), "u"(whole));
  return result;
}

}  // namespace

extern "C" {

double fabs(double x) { return __builtin_fabs(x); }
double sqrt(double x) { return __builtin_sqrt(x); }
double trunc(double x) {
  return fabs(x) < kFirstWhole ? static_cast<double>(static_cast<int64_t>(x)) : x;
}
double floor(double x) { return trunc(x) > x ? trunc(x) - 1 : trunc(x); }
double ceil(double x) { return -floor(-x); }
double round(double x) { return trunc(x) + trunc(2 * (x - trunc(x))); }
double fmod(double x, double y) { return x - y * trunc(x / y); }
double hypot(double x, double y) { return sqrt(x * x + y * y); }

double sin(double x) {
  asm("fsin" : "+t"(x));
  return x;
}

double cos(double x) {
  asm("fcos" : "+t"(x));
  return x;
}

double exp(double x) { return static_cast<double>(Exp2(x * 1.442695040888963407L)); }

double pow(double base, double exponent) {
  if (base == 0) return exponent == 0 ? 1 : 0;
  const auto magnitude = static_cast<double>(Exp2(exponent * Log2(fabs(base))));
  return base < 0 && fmod(exponent, 2) != 0 ? -magnitude : magnitude;
}

float sqrtf(float x) { return static_cast<float>(sqrt(x)); }
float truncf(float x) { return static_cast<float>(trunc(x)); }
float floorf(float x) { return static_cast<float>(floor(x)); }
float ceilf(float x) { return static_cast<float>(ceil(x)); }
float roundf(float x) { return static_cast<float>(round(x)); }
float fmodf(float x, float y) { return static_cast<float>(fmod(x, y)); }
float hypotf(float x, float y) { return static_cast<float>(hypot(x, y)); }
float sinf(float x) { return static_cast<float>(sin(x)); }
float cosf(float x) { return static_cast<float>(cos(x)); }
float expf(float x) { return static_cast<float>(exp(x)); }
float powf(float base, float exponent) { return static_cast<float>(pow(base, exponent)); }

// Their result is the compiler's 32-bit `long`.
int32_t lround(double x) { return static_cast<int32_t>(round(x)); }
int32_t lroundf(float x) { return lround(x); }

// The optimiser joins the sine and the cosine of one angle into these.
void sincos(double x, double* sine, double* cosine) {
  *sine = sin(x);
  *cosine = cos(x);
}

void sincosf(float x, float* sine, float* cosine) {
  *sine = sinf(x);
  *cosine = cosf(x);
}

}  // extern "C"
