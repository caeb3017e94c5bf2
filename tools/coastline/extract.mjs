// One-time extraction of the coastline that the game map is drawn from.
//
// Reads Natural Earth's 1:10m country polygons as shipped in the npm package
// world-atlas (countries-10m.json), keeps the part of Japan that the map shows
// (Honshu, Shikoku, Kyushu and the islands of some tens of km² around them),
// simplifies the rings to a few thousand points and writes them to
// assets/map/japan-coast.json. The map generator (tools/picgen) reads only
// that file, so this script runs again only if the selection changes:
//
//   cd tools/coastline && npm ci && node extract.mjs
//
// countries-10m.json is used rather than land-10m.json because the land file
// also carries Korean islands inside the box, and the 110m file fuses Kyushu
// to Honshu.

import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import * as topojson from 'topojson-client';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(import.meta.url);
const atlasPath = require.resolve('world-atlas/countries-10m.json');
const atlasVersion = JSON.parse(readFileSync(require.resolve('world-atlas/package.json'))).version;
const outPath = join(here, '..', '..', 'assets', 'map', 'japan-coast.json');

// The box of the map: Kyushu's southern capes up to the Tsugaru Strait and the
// small islands off south-western Hokkaido; Tsushima and the islands south of
// Osumi (Tanegashima, Yakushima) fall outside and are left out.
const BOX = { west: 128.4, east: 142.3, south: 30.95, north: 42.3 };
const MIN_ISLAND_KM2 = 10;      // smaller islands do not show at this scale
const TOLERANCE_KM = 0.35;      // Douglas-Peucker tolerance
const EARTH_RADIUS_KM = 6371;
const KM_PER_DEGREE = Math.PI / 180 * EARTH_RADIUS_KM;

// Local flat coordinates in km around a reference latitude.
function toKm([lon, lat], lat0) {
  return [lon * KM_PER_DEGREE * Math.cos(lat0 * Math.PI / 180), lat * KM_PER_DEGREE];
}

function ringAreaKm2(ring, lat0) {
  let twice = 0;
  for (let i = 0; i + 1 < ring.length; i++) {
    const [x1, y1] = toKm(ring[i], lat0);
    const [x2, y2] = toKm(ring[i + 1], lat0);
    twice += x1 * y2 - x2 * y1;
  }
  return twice / 2;
}

function centroid(ring) {
  let lon = 0, lat = 0;
  const n = ring.length - 1;  // the last point repeats the first
  for (let i = 0; i < n; i++) { lon += ring[i][0]; lat += ring[i][1]; }
  return [lon / n, lat / n];
}

// Douglas-Peucker on an open polyline, in km.
function simplifyOpen(points, lat0, tolerance) {
  const km = points.map(p => toKm(p, lat0));
  const keep = new Uint8Array(points.length);
  keep[0] = keep[points.length - 1] = 1;
  const stack = [[0, points.length - 1]];
  while (stack.length) {
    const [a, b] = stack.pop();
    const [ax, ay] = km[a], [bx, by] = km[b];
    const dx = bx - ax, dy = by - ay;
    const len = Math.hypot(dx, dy);
    let worst = -1, worstDistance = tolerance;
    for (let i = a + 1; i < b; i++) {
      const [px, py] = km[i];
      const d = len > 0 ? Math.abs(dx * (py - ay) - dy * (px - ax)) / len
                        : Math.hypot(px - ax, py - ay);
      if (d > worstDistance) { worst = i; worstDistance = d; }
    }
    if (worst >= 0) {
      keep[worst] = 1;
      stack.push([a, worst], [worst, b]);
    }
  }
  return points.filter((_, i) => keep[i]);
}

// A closed ring is split at its point farthest from the first, so that both
// halves keep their ends and the ring cannot collapse to a line.
function simplifyRing(ring, lat0) {
  const open = ring.slice(0, -1);
  const [x0, y0] = toKm(open[0], lat0);
  let far = 1, farDistance = -1;
  open.forEach((p, i) => {
    const [x, y] = toKm(p, lat0);
    const d = Math.hypot(x - x0, y - y0);
    if (d > farDistance) { far = i; farDistance = d; }
  });
  const first = simplifyOpen(open.slice(0, far + 1), lat0, TOLERANCE_KM);
  const second = simplifyOpen(open.slice(far).concat([open[0]]), lat0, TOLERANCE_KM);
  return first.concat(second.slice(1));  // closed: the last point is the first again
}

const round = v => Math.round(v * 1e4) / 1e4;

const atlas = JSON.parse(readFileSync(atlasPath, 'utf8'));
const countries = topojson.feature(atlas, atlas.objects.countries);
const japan = countries.features.find(f => f.properties.name === 'Japan');
if (!japan || japan.geometry.type !== 'MultiPolygon') throw new Error('Japan not found');

const islands = [];
for (const polygon of japan.geometry.coordinates) {
  const outer = polygon[0];  // no island of the selection has a hole
  const [lon, lat] = centroid(outer);
  if (lon < BOX.west || lon > BOX.east || lat < BOX.south || lat > BOX.north) continue;
  let area = ringAreaKm2(outer, lat);
  if (Math.abs(area) < MIN_ISLAND_KM2) continue;
  let ring = simplifyRing(outer, lat);
  // Drop degenerate rings: too few points or no area left after simplifying.
  if (ring.length < 5 || Math.abs(ringAreaKm2(ring, lat)) < MIN_ISLAND_KM2 / 2) continue;
  if (area < 0) { ring = ring.reverse(); area = -area; }  // counter-clockwise in lon/lat
  islands.push({ area, lon, lat, ring: ring.map(([x, y]) => [round(x), round(y)]) });
}
islands.sort((a, b) => b.area - a.area);
const mainNames = ['honshu', 'kyushu', 'shikoku'];  // the three largest in the box
islands.forEach((island, i) => {
  island.name = i < 3 ? mainNames[i] : `island-${String(i - 2).padStart(2, '0')}`;
});

const points = islands.reduce((n, island) => n + island.ring.length, 0);
const out = {
  source: `Natural Earth 1:10m admin-0 countries (public domain), from the npm package world-atlas ${atlasVersion} (countries-10m.json, ISC licence)`,
  coordinates: 'longitude, latitude in degrees; each ring is closed and runs counter-clockwise',
  islands: islands.map(island => ({
    name: island.name,
    areaKm2: Math.round(island.area),
    centre: [round(island.lon), round(island.lat)],
    ring: island.ring,
  })),
};

// One ring a line keeps the file small and its diffs readable.
const lines = ['{',
  `  "source": ${JSON.stringify(out.source)},`,
  `  "coordinates": ${JSON.stringify(out.coordinates)},`,
  '  "islands": ['];
out.islands.forEach((island, i) => {
  const tail = i + 1 < out.islands.length ? ',' : '';
  lines.push(`    {"name": ${JSON.stringify(island.name)}, "areaKm2": ${island.areaKm2}, ` +
             `"centre": ${JSON.stringify(island.centre)},\n     "ring": ${JSON.stringify(island.ring)}}${tail}`);
});
lines.push('  ]', '}', '');
writeFileSync(outPath, lines.join('\n'));
console.log(`${islands.length} rings, ${points} points -> ${outPath}`);
