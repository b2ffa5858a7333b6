#!/usr/bin/env bash
# scripts/release.sh as a maintainer with a code-signing certificate runs it,
# here with a throwaway one: the zubseal.exe of the zip carries an
# Authenticode signature that osslsigncode accepts against that certificate,
# the checksums cover the signed program, and taking the signature off gives
# back, byte for byte, the unsigned zubseal.exe of the Debian package built
# beside it (the one anybody can build again). A request that cannot be met
# (half given, unreadable, a key that is not the certificate's) stops the
# release before it builds anything. The release is built from the last
# commit of the source folder, in a clone. (tests/wine/release seals a file
# with a signed zubseal.exe.)
#   SignedReleaseTest.sh <source folder> <work folder>
set -euo pipefail
source=$(realpath "$1") work=$(realpath -m "$2")
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A certificate for code signing, its key, and another key.
certificate() {  # name
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=zub test $1" \
    -addext "keyUsage=digitalSignature" -addext "extendedKeyUsage=codeSigning" \
    -keyout "$work/$1.key" -out "$work/$1.pem" 2>/dev/null
}
certificate signer
certificate stranger
git clone --quiet "$source" "$work/zub"

# Each refused request: what is set, and what the refusal must say.
refusals=(
  "ZUB_SIGN_CERT=$work/signer.pem|set both"
  "ZUB_SIGN_KEY=$work/signer.key|set both"
  "ZUB_SIGN_CERT=$work/signer.pem ZUB_SIGN_KEY=$work/stranger.key|is not the key of the certificate"
  "ZUB_SIGN_CERT=$work/missing.pem ZUB_SIGN_KEY=$work/signer.key|cannot read $work/missing.pem"
  "ZUB_SIGN_CERT=$work/signer.key ZUB_SIGN_KEY=$work/signer.key|is not a PEM certificate"
)
for refusal in "${refusals[@]}"; do
  settings=${refusal%%|*} expected=${refusal#*|}
  read -ra variables <<<"$settings"
  out=$work/refused
  if env -u ZUB_SIGN_CERT -u ZUB_SIGN_KEY "${variables[@]}" "$work/zub/scripts/release.sh" "$out" \
    >"$work/log" 2>&1; then
    fail "release.sh went ahead with $settings"
  fi
  grep -qF "$expected" "$work/log" || fail "with $settings release.sh did not say '$expected': $(cat "$work/log")"
  [[ ! -e $out ]] || fail "with $settings release.sh left $out behind"
  grep -q "building the Windows programs" "$work/log" && fail "with $settings release.sh built before refusing"
done

out=$work/release
ZUB_SIGN_CERT=$work/signer.pem ZUB_SIGN_KEY=$work/signer.key "$work/zub/scripts/release.sh" "$out" \
  >"$work/log" 2>&1 || {
  cat "$work/log" >&2
  echo "FAIL: the signed release was not built" >&2
  exit 1
}
zips=("$out"/zub-*-windows.zip) debs=("$out"/zub_*.deb)
(cd "$out" && sha256sum --quiet -c SHA256SUMS) || fail "the release's SHA256SUMS does not match"
unzip -q "${zips[0]}" -d "$work/zip"
dpkg-deb -x "${debs[0]}" "$work/deb"
signed=$work/zip/zubseal.exe unsigned=$work/deb/usr/share/zub/zubseal.exe

osslsigncode verify -CAfile "$work/signer.pem" -in "$signed" >"$work/verify" 2>&1 ||
  fail "osslsigncode does not accept the signature of the zip's zubseal.exe: $(cat "$work/verify")"
(cd "$work/zip" && sha256sum --quiet -c SHA256SUMS) || fail "the zip's SHA256SUMS does not cover the signed program"
osslsigncode remove-signature -in "$signed" -out "$work/unsigned.exe" >/dev/null 2>&1 ||
  fail "osslsigncode could not take the signature off"
cmp -s "$work/unsigned.exe" "$unsigned" ||
  fail "without its signature the zip's zubseal.exe is not the unsigned program of the package"
cmp -s "$signed" "$unsigned" && fail "the zip's zubseal.exe is not signed"

rm -rf "$work"
exit $((failures > 0))
