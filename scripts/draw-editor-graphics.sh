#!/bin/sh
# Draws the photo editor's pictures into data/Graphics (our own drawings, ImageMagick):
# the twenty signs (<name>.bmp, 96 × 96, white is see-through) with their button glyphs
# (<name>s.bmp, 48 × 48), the highlighter and fill glyphs (26 × 26) and the two cursors.
set -eu
out=${1:-$(dirname "$0")/../data/Graphics}
arrow="polygon 8,40 56,40 56,18 90,48 56,78 56,56 8,56"

sign() { # name angle fill stroke
    convert -size 96x96 xc:white +antialias -fill "$3" -stroke "$4" -strokewidth 3 -draw "$arrow" \
        -virtual-pixel white -distort SRT "$2" -type TrueColor "BMP3:$out/$1.bmp"
}
shape() { # name draw-command fill stroke
    convert -size 96x96 xc:white +antialias -fill "$3" -stroke "$4" -strokewidth 8 -draw "$2" \
        -type TrueColor "BMP3:$out/$1.bmp"
}
# LB: towards the lower left corner, LT upper left, RT upper right, RB lower right
for family in "01 red red" "02 yellow black" "11 blue blue" "12 lime black"; do
    set -- $family
    sign "Sipka$1LB" 135 "$2" "$3"
    sign "Sipka$1LT" 225 "$2" "$3"
    sign "Sipka$1RT" 315 "$2" "$3"
    sign "Sipka$1RB" 45 "$2" "$3"
done
shape Sipka03 "circle 48,48 48,10" none red
shape Sipka13 "circle 48,48 48,10" none yellow
shape Sipka23 "rectangle 10,18 86,78" none red
shape Sipka33 "line 14,14 82,82 line 82,14 14,82" none red
for f in "$out"/Sipka*.bmp; do
    case "$f" in *s.bmp) continue ;; esac
    convert "$f" -filter point -resize 48x48 -type TrueColor "BMP3:${f%.bmp}s.bmp"
done

pen() { # colour name-of-highlighter name-of-fill
    convert -size 26x26 xc:"#d4d0c8" +antialias -fill "$1" -stroke black -strokewidth 1 \
        -draw "rectangle 10,2 15,23 rectangle 2,10 23,15" -type TrueColor "BMP3:$out/$2.bmp"
    convert -size 26x26 xc:"#d4d0c8" +antialias -fill white -stroke black -strokewidth 1 \
        -draw "polygon 4,10 18,10 16,23 6,23" -fill "$1" -draw "polygon 18,10 23,16 23,22 20,22 20,16" \
        -draw "rectangle 4,7 18,10" -type TrueColor "BMP3:$out/$3.bmp"
}
pen lime KRIZEKGREEEN kyblikgreen
pen yellow KRIZEKyellow kyblikyellow
pen red KRIZEKred kyblikred
pen cyan KRIZEKazur kyblikazur
pen black KRIZEKblack kyblikblack

# cursors: the cross (hot spot in its middle) and the bucket (hot spot at its spout, lower left)
convert -size 32x32 xc:none +antialias -stroke white -strokewidth 3 -draw "line 15,1 15,30 line 1,15 30,15" \
    -stroke black -strokewidth 1 -draw "line 15,1 15,30 line 1,15 30,15" "PNG32:$out/KRIZEK.png"
convert -size 32x32 xc:none +antialias -fill white -stroke black -strokewidth 1 \
    -draw "polygon 8,8 24,8 22,24 10,24" -draw "line 8,8 24,8" -fill black \
    -draw "polygon 24,8 30,16 30,24 27,24 27,16" -draw "polygon 2,22 6,26 3,30 1,28" "PNG32:$out/KYBLIK.png"
