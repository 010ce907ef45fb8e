#!/bin/sh
# Builds the tree the analysis views' screenshots scan: kinds and extensions, sizes over several
# buckets, files changed over years, two sets of duplicates and a hard-linked pair.
set -eu
root="$1"
rm -rf "$root"
mkdir -p "$root/photos" "$root/music" "$root/docs/old" "$root/code" "$root/dupes/a" "$root/dupes/b" "$root/links"
fill() { head -c "$2" /dev/urandom > "$1"; }
fill "$root/photos/beach.jpg" 3000000
fill "$root/photos/hill.png" 1500000
fill "$root/music/song.mp3" 4200000
fill "$root/music/tune.flac" 9000000
fill "$root/docs/report.pdf" 800000
fill "$root/docs/old/archive.zip" 12000000
fill "$root/docs/old/notes.txt" 300000
fill "$root/code/main.cpp" 400000
fill "$root/code/blob" 2000000
fill "$root/dupes/a/movie.mp4" 2500000
cp "$root/dupes/a/movie.mp4" "$root/dupes/b/movie copy.mp4"
fill "$root/dupes/a/disk.iso" 1200000
cp "$root/dupes/a/disk.iso" "$root/dupes/b/disk.iso"
cp "$root/dupes/a/disk.iso" "$root/docs/disk.iso"
fill "$root/links/one.bin" 1800000
ln "$root/links/one.bin" "$root/links/two.bin"
touch -d '2019-03-04 10:00' "$root/docs/old/archive.zip" "$root/docs/old/notes.txt"
touch -d '2022-07-01 10:00' "$root/music/tune.flac"
touch -d '2024-05-20 10:00' "$root/photos/hill.png"
touch -d '2025-11-02 10:00' "$root/code/blob"
