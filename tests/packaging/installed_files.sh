# The files that the install rules put under the prefix, but the program, whose folder differs
# between an install into a prefix (bin/) and the Debian package (games/). Sourced; sets id and
# installed_files.
id=cz.mrizkovka.Mrizkovka
installed_files=(
    share/applications/$id.desktop
    share/man/man6/mrizkovka.6.gz
    share/doc/mrizkovka/changelog.gz
    share/doc/mrizkovka/copyright
    share/metainfo/$id.metainfo.xml
    share/icons/hicolor/scalable/apps/$id.svg
)
for size in 16 24 32 48 64 128 256; do
    installed_files+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
