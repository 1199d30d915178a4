#!/bin/sh
# Makes the README's pictures of the three colourings with gaveron-mesh render (no display needed).
# Usage: sh scripts/screenshots/render_readme_pictures.sh [GAVERON_MESH [OUTPUT_DIRECTORY]]
# Defaults: build/gaveron-mesh/gaveron-mesh and docs/pictures of the repository.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
mesh=${1:-$top/build/gaveron-mesh/gaveron-mesh}
out=${2:-$top/docs/pictures}
mkdir -p "$out"
# half the canvas's size, each shape turned a little so that the walk over it shows, and enlarged
for colouring in order facing; do
  "$mesh" render sphere 16 12 --rotate 20 -30 0 --scale 1.8 --color-by "$colouring" --size 320x290 -o "$out/sphere-$colouring.png" --force
  "$mesh" render torus 12 24 --rotate -60 0 20 --scale 1.8 --color-by "$colouring" --size 320x290 -o "$out/torus-$colouring.png" --force
done
# the error at two counts of the sphere, which its fixed scale lets the eye compare
for count in 6 24; do
  "$mesh" render sphere $count $count --rotate 20 -30 0 --scale 1.8 --color-by error --size 320x290 -o "$out/sphere-$count-error.png" --force
done
