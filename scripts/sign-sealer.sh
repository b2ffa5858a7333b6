#!/usr/bin/env bash
# Signs zubseal.exe with Authenticode when ZUB_SIGN_CERT and ZUB_SIGN_KEY
# name PEM files: the certificate (followed by any intermediate certificates
# of its chain) and its private key. Without the two, nothing is signed: the
# unsigned programs are the ones anybody can build again byte for byte.
# Sealed files cannot be signed (what follows the stub changes with every
# file), so only the sealer is.
#   scripts/sign-sealer.sh --check     checks the two variables, signs nothing
#   scripts/sign-sealer.sh PROGRAM     signs PROGRAM in place, if asked to
# A key protected by a passphrase is checked against the certificate only
# when it signs: osslsigncode asks for the passphrase then, once.
set -euo pipefail

fail() {
  echo "sign-sealer.sh: $*" >&2
  exit 1
}

# Nothing to do without either variable; half a request is a mistake, not a
# wish for an unsigned release.
signing_requested() {
  local cert=${ZUB_SIGN_CERT:-} key=${ZUB_SIGN_KEY:-}
  [[ -z $cert && -z $key ]] && return 1
  [[ -n $cert && -n $key ]] || fail "set both ZUB_SIGN_CERT (certificate) and ZUB_SIGN_KEY (its key), or neither"
  local file
  for file in "$cert" "$key"; do
    [[ -f $file && -r $file ]] || fail "cannot read $file"
  done
  command -v osslsigncode >/dev/null || fail "osslsigncode is missing: run scripts/deps.sh package"
  command -v openssl >/dev/null || fail "openssl is missing: run scripts/deps.sh package"
  local cert_key signing_key
  cert_key=$(openssl x509 -in "$cert" -noout -pubkey 2>/dev/null) || fail "$cert is not a PEM certificate"
  grep -q 'ENCRYPTED' "$key" && return 0
  signing_key=$(openssl pkey -in "$key" -pubout 2>/dev/null) || fail "$key is not a PEM private key"
  [[ $cert_key == "$signing_key" ]] || fail "$key is not the key of the certificate in $cert"
  return 0
}

case ${1:?usage: scripts/sign-sealer.sh --check | PROGRAM} in
  --check)
    signing_requested || true
    ;;
  *)
    program=$1
    signing_requested || exit 0
    # The old file is replaced only by a complete signed one, written beside
    # it (osslsigncode writes no file that exists already).
    folder=$(mktemp -d "$(dirname "$program")/.signing.XXXXXX")
    trap 'rm -rf "$folder"' EXIT
    signed=$folder/$(basename "$program")
    osslsigncode sign -certs "$ZUB_SIGN_CERT" -key "$ZUB_SIGN_KEY" -h sha256 -n zub \
      -in "$program" -out "$signed" >/dev/null || fail "osslsigncode could not sign $program"
    chmod --reference="$program" "$signed"
    mv -f "$signed" "$program"
    echo "signed $(basename "$program") with $(openssl x509 -in "$ZUB_SIGN_CERT" -noout -subject)" >&2
    ;;
esac
