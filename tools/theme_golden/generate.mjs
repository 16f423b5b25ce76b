// Writes the golden colour roles of the tonal-spot seed scheme (standard contrast) for a table of
// seeds. Run by hand after changing the seed table or the package version:
//   cd tools/theme_golden && npm install && node generate.mjs
// The output is committed; the build and the tests never run this script.
import { writeFileSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import {
  Hct,
  MaterialDynamicColors,
  SchemeTonalSpot,
} from '@material/material-color-utilities';

const seeds = [
  0xff1677ff, // default accent
  0xff00b578,
  0xffff0000,
  0xff00ff00,
  0xff0000ff,
  0xff000000,
  0xffffffff,
  0xff808080,
  0xff333333,
  0xffcccccc,
  0xff6750a4,
  0xffb33b15,
  0xff3f7e2c,
  0xffe91e63,
  0xffffeb3b,
  0xff00bcd4,
  0xff795548,
  0xff4096ff,
  0xff7f2bd9,
  0xffc7a27a,
];

const roles = [
  'primary', 'onPrimary', 'primaryContainer', 'onPrimaryContainer',
  'primaryFixed', 'primaryFixedDim', 'onPrimaryFixed', 'onPrimaryFixedVariant',
  'secondary', 'onSecondary', 'secondaryContainer', 'onSecondaryContainer',
  'secondaryFixed', 'secondaryFixedDim', 'onSecondaryFixed', 'onSecondaryFixedVariant',
  'tertiary', 'onTertiary', 'tertiaryContainer', 'onTertiaryContainer',
  'tertiaryFixed', 'tertiaryFixedDim', 'onTertiaryFixed', 'onTertiaryFixedVariant',
  'error', 'onError', 'errorContainer', 'onErrorContainer',
  'surface', 'onSurface', 'surfaceDim', 'surfaceBright',
  'surfaceContainerLowest', 'surfaceContainerLow', 'surfaceContainer',
  'surfaceContainerHigh', 'surfaceContainerHighest',
  'surfaceVariant', 'onSurfaceVariant', 'outline', 'outlineVariant',
  'shadow', 'scrim', 'inverseSurface', 'inverseOnSurface', 'inversePrimary', 'surfaceTint',
];

const hex = (argb) => '0x' + (argb >>> 0).toString(16).toUpperCase().padStart(8, '0');

const schemeOf = (seed, isDark) => {
  const scheme = new SchemeTonalSpot(Hct.fromInt(seed), isDark, 0.0);
  const out = {};
  for (const role of roles) out[role] = hex(MaterialDynamicColors[role].getArgb(scheme));
  return out;
};

const pkg = JSON.parse(
  readFileSync(new URL('./node_modules/@material/material-color-utilities/package.json',
                       import.meta.url)));
const golden = {
  generator: `${pkg.name}@${pkg.version}: SchemeTonalSpot, contrast 0`,
  roles,
  cases: seeds.map((seed) => ({
    seed: hex(seed),
    light: schemeOf(seed, false),
    dark: schemeOf(seed, true),
  })),
};

const target = fileURLToPath(new URL('../../tests/data/themes/tonal_spot_golden.json',
                                     import.meta.url));
writeFileSync(target, JSON.stringify(golden, null, 1) + '\n');
console.log(`wrote ${golden.cases.length} seeds x ${roles.length} roles to ${target}`);
