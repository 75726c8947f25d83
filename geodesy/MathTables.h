/*
 * Gives Pi fractions, sines and arctangents as compile-time pairs, so a calculation can take in an
 * angle or a table value with about twice the precision of one extended number. Code that uses a
 * pair has to carry Lo separately until its last rounding, because Hi + Lo in the extended format
 * just rounds back to Hi. The literals have at most 16 hexadecimal digits and so fit a 64-bit
 * significand exactly; a narrower format would round the heads, and the tails would no longer be
 * their remainders.
 */
#pragma once
// Constants of the elementary functions, each as the extended value nearest
// to it and the extended value nearest to the rest (from MPFR at 400 bits).

#include "ExtendedPair.h"

#include <array>

// The three Pi pairs share their digits and differ only in the binary exponent, since scaling by a
// power of two loses nothing. A changed digit in one therefore has to be changed in the others,
// and in the last arctangent entry, which is Pi/4.
inline constexpr TExtendedPair PiOver16 = {0xc.90fdaa22168c235p-6L, -0xe.ce675d1fc8f8cbbp-72L};
// Eight times Pi/16: both exponents rise by three, -6 to -3 and -72 to -69, so head and tail stay
// aligned.
inline constexpr TExtendedPair HalfPiPair = {0xc.90fdaa22168c235p-3L, -0xe.ce675d1fc8f8cbbp-69L};
// The tail is negative because the head lies above Pi, by about 5.0E-20. Near a multiple of Pi
// that difference is the whole answer: the sine of this head is about -5.0E-20, which the head
// alone cannot show.
inline constexpr TExtendedPair PiPair = {0xc.90fdaa22168c235p-2L, -0xe.ce675d1fc8f8cbbp-68L};

// sin(j Pi/16) for j = 0..8 as a head and a tail; cos(j Pi/16) is entry 8 - j.
inline constexpr std::array<TExtendedPair, 9> SinOfSixteenths = {{
    {0x0p+0L, 0x0p+0L},
    {0xc.7c5c1e34d3055b2p-6L, 0xb.991801c9f99b0ap-71L},
    {0xc.3ef1535754b168dp-5L, 0xc.48b0a967bf770dep-71L},
    {0x8.e39d9cd73464365p-4L, -0x8.8b6602680156f31p-69L},
    {0xb.504f333f9de6484p-4L, 0xb.2fb1366ea957d3ep-69L},
    {0xd.4db3148750d181ap-4L, -0x9.cf17492537c1975p-72L},
    {0xe.c835e79946a3145p-4L, 0xf.cc20463583ac302p-69L},
    {0xf.b14be7fbae58156p-4L, 0x8.5ca8d87f4a9c8bbp-70L},
    {0x8p-3L, 0x0p+0L},
}};

// atan(i/64), i = 0..64.
inline constexpr int ArcTanSteps = 64;
// Entry i is the angle whose tangent is i/64: entry 32 is 0xe.d63...p-5, about 0.46365, the
// arctangent of 0.5. Both ends are stored, hence 65 entries for 64 steps, and a ratio in 0..1 is
// at most 1/128 from its nearest entry. The size is written out, so it has to change together with
// ArcTanSteps.
inline constexpr std::array<TExtendedPair, 65> ArcTanOfSixtyFourths = {{
    {0x0p+0L, 0x0p+0L},
    {0xf.ffaaadddb94d5bcp-10L, -0xc.39d4dff5044fdbfp-77L},
    {0xf.feaaddd4bb12542p-9L, 0xe.f3aeedbb518c427p-74L},
    {0xb.fdc0c2186d14fcfp-8L, 0x8.838435877d5bb1cp-74L},
    {0xf.faaddb967ef4e37p-8L, -0xd.361b48fc747cabbp-74L},
    {0x9.facf873e2aceb59p-7L, -0xc.c75e881ee326413p-72L},
    {0xb.f70c13017887461p-7L, -0xd.953030f660f9313p-72L},
    {0xd.f1cf5f3783e1befp-7L, 0xe.3ca681661cbb3ddp-72L},
    {0xf.eadd4d5617b6e33p-7L, -0xd.da19d8305ddc422p-73L},
    {0x8.f0fd7d821b93726p-6L, -0x8.5914dacf8bea0ccp-71L},
    {0x9.eb77746331362c3p-6L, 0x8.ec33a4a06c1fd0bp-71L},
    {0xa.e4c08f1f6134efbp-6L, -0x9.5658021e7a42cd8p-71L},
    {0xb.dcbda5e72d81134p-6L, 0xf.6169f103938e90fp-71L},
    {0xc.d35474b643130e8p-6L, -0x9.fe184bcb722298bp-71L},
    {0xd.c86ba9493051023p-6L, -0x9.de5a3e34aad0fd8p-74L},
    {0xe.bbeaef902b9b38dp-6L, -0xd.cbab2e9a0850e31p-71L},
    {0xf.adbafc96406eb15p-6L, 0xd.b8f3debef442fcbp-71L},
    {0x8.4ee2cbec31b12c6p-5L, -0xd.c6379a3cd50b175p-71L},
    {0x8.c5fad185f8bc131p-5L, -0xd.6e2dd3901df59ccp-71L},
    {0x9.3c1b902bf7a2df1p-5L, 0xc.8b2480dfc288f49p-74L},
    {0x9.b13b9b83f5e5e6ap-5L, -0xe.9512d9cb614336p-71L},
    {0xa.25521b615784d45p-5L, 0x8.6f0ea931171b3c7p-70L},
    {0xa.9856cca8e6a4edbp-5L, -0xc.c901108104c2e7ep-70L},
    {0xb.0a420184e7f0cb2p-5L, -0x9.5c55c47bfebe07bp-70L},
    {0xb.7b0ca0f26f78474p-5L, -0xe.ab9bdba460376fap-70L},
    {0xb.eab025b1d9fbad4p-5L, -0xd.de8f536d97ddfb4p-70L},
    {0xc.59269ca50d92b6ep-5L, -0xb.d1722dc15ebae44p-70L},
    {0xc.c66aa2a6b58c33dp-5L, -0x9.b3b817ac49920f2p-71L},
    {0xd.327761e611fe5b6p-5L, 0x8.4f92bd2003ce26dp-70L},
    {0xd.9d488ed32e3635cp-5L, 0xc.3d8e5282018d175p-71L},
    {0xe.06da64a764f7c68p-5L, -0xe.73849a619cd1ff1p-71L},
    {0xe.6f29a19609a84bap-5L, 0xc.16ef9c394db8591p-70L},
    {0xe.d63382b0dda7b45p-5L, 0xd.fc88bd978751a07p-70L},
    {0xf.3bf5bf8bad1a21dp-5L, -0xb.08f9032f2a4180cp-70L},
    {0xf.a06e85aa0a0be5cp-5L, 0xc.da478fabb91d984p-70L},
    {0x8.01ce39e0d205c9ap-4L, -0xb.252727564d8f4d3p-69L},
    {0x8.32bf4a6d9867e2ap-4L, 0x9.6d41396c34a2b82p-69L},
    {0x8.630a2dada1ed066p-4L, -0xb.05ec4abfb0d720ap-70L},
    {0x8.92aecdfde9547b5p-4L, 0x9.4478fc472b4afb9p-72L},
    {0x8.c1ad445f3e09b8cp-4L, 0x8.73b0030c040b242p-69L},
    {0x8.f005d5ef7f59f9bp-4L, 0xb.906bc2ccb886e8fp-69L},
    {0x9.1db8f1664f350e2p-4L, 0x8.727ce08937010ffp-71L},
    {0x9.4ac72c9847186f6p-4L, 0xc.6279c9fbc5197c8p-71L},
    {0x9.7731420365e538cp-4L, -0xa.85803cc1ca2929bp-69L},
    {0x9.a2f80e671bdda2p-4L, 0x8.44df1c4409fe77ap-69L},
    {0x9.ce1c8e6a0b8cdbap-4L, -0x8.663b17e8b30ee3ap-72L},
    {0x9.f89fdc4f4b7a1edp-4L, -0xe.96db3761f1fc40cp-73L},
    {0xa.22832dbcadaae09p-4L, -0xd.a02c7ef390a1e34p-69L},
    {0xa.4bc7d1934f70924p-4L, 0xc.d43f9522bed64f7p-71L},
    {0xa.746f2ddb7602294p-4L, 0xc.f6facde5ae9c032p-69L},
    {0xa.9c7abdc4830f5c9p-4L, -0xd.d2af694830d9814p-69L},
    {0xa.c3ec0fb997dd6a2p-4L, -0xb.93b18b52a0ae218p-69L},
    {0xa.eac4c38b4d8c08p-4L, 0xa.392f179f290385p-71L},
    {0xb.110688aebdc6f6ap-4L, 0x8.7acaf1173ed4f6ap-69L},
    {0xb.36b31c91f043691p-4L, 0xb.20282e888c5f274p-69L},
    {0xb.5bcc49059ecc4bp-4L, -0xe.186231438df0551p-73L},
    {0xb.8053e2bc2319e74p-4L, -0xd.3496ab7bd6eef0bp-70L},
    {0xb.a44bc7dd470782fp-4L, 0xc.a9859621285c70cp-69L},
    {0xb.c7b5deae98af281p-4L, -0xa.fbb3fe45fc135cp-70L},
    {0xb.ea94144fd049aacp-4L, 0x8.21e2f3aa94173e8p-71L},
    {0xc.0ce85b8ac526641p-4L, -0xe.c453a7722da0bb6p-69L},
    {0xc.2eb4abb661628b6p-4L, -0x9.918037473c88c0ap-69L},
    {0xc.4ffaffabf8fbd55p-4L, -0xe.69785de86c3fbbdp-69L},
    {0xc.70bd54ce602ee14p-4L, -0xc.1558217b06a0e4p-71L},
    {0xc.90fdaa22168c235p-4L, -0xe.ce675d1fc8f8cbbp-70L},
}};
