#!/usr/bin/env bash
# Proves the signing pipeline: makes a throwaway self-signed code-signing
# certificate, signs a copy of the given exe with scripts/sign.sh and checks
# that the copy carries a valid signature and the original is unchanged.
set -euo pipefail
cd "$(dirname "$0")/.."
exe="${1:?usage: scripts/sign-selftest.sh EXE}"

work="$(mktemp -d)"
chmod 700 "$work"
trap 'rm -rf "$work"' EXIT

password="$(openssl rand -hex 16)"
openssl req -x509 -newkey rsa:2048 -sha256 -days 1 -nodes -subj "/CN=POS Printer Setup test signing" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -passout "pass:$password" \
  -out "$work/test.pfx"

cp "$exe" "$work/copy.exe"
POS_SIGN_CERT="$work/test.pfx" POS_SIGN_PASSWORD="$password" scripts/sign.sh "$work/copy.exe" >/dev/null
osslsigncode verify -CAfile "$work/cert.pem" -in "$work/copy.exe" | grep -q "Signature verification: ok"
if osslsigncode verify -CAfile "$work/cert.pem" -in "$exe" >/dev/null 2>&1; then
  echo "sign-selftest: the original was changed" >&2; exit 1
fi
echo "sign-selftest: signed copy verified"
