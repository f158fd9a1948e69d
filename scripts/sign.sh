#!/usr/bin/env bash
# Signs a Windows executable in place with Authenticode (SHA-256), using
# osslsigncode and a certificate the caller provides:
#
#   POS_SIGN_CERT      PKCS#12 file (.pfx) holding the certificate and key
#   POS_SIGN_PASSWORD  its password (read from the environment only; never
#                      written to the tree, a file or the output)
#   POS_SIGN_TIMESTAMP optional RFC 3161 time-stamp server URL
#
#   scripts/sign.sh build/windows/src/product/PosPrinterSetup.exe
#
# The signature is verified against the same certificate before the signed
# file replaces the original; a failure leaves the original untouched.
set -euo pipefail

exe="${1:?usage: scripts/sign.sh EXE}"
[ -f "$exe" ] || { echo "sign.sh: no such file: $exe" >&2; exit 2; }
cert="${POS_SIGN_CERT:?sign.sh: POS_SIGN_CERT must name a .pfx file}"
[ -f "$cert" ] || { echo "sign.sh: certificate file not found: $cert" >&2; exit 2; }
[ -n "${POS_SIGN_PASSWORD+set}" ] || { echo "sign.sh: POS_SIGN_PASSWORD is not set" >&2; exit 2; }
command -v osslsigncode >/dev/null || { echo "sign.sh: osslsigncode is not installed" >&2; exit 2; }

work="$(mktemp -d)"
chmod 700 "$work"
trap 'rm -rf "$work"' EXIT

# The password goes to osslsigncode through a private file, so it never
# shows in the process list.
pass_file="$work/pass"
( umask 077; printf '%s' "$POS_SIGN_PASSWORD" > "$pass_file" )

args=(sign -pkcs12 "$cert" -readpass "$pass_file" -h sha256
      -n "POS Printer Setup" -in "$exe" -out "$work/signed.exe")
[ -n "${POS_SIGN_TIMESTAMP:-}" ] && args+=(-ts "$POS_SIGN_TIMESTAMP")
osslsigncode "${args[@]}" >/dev/null

# Check the signature with the signer's own certificate as trust anchor.
openssl pkcs12 -in "$cert" -passin "file:$pass_file" -nokeys -clcerts -out "$work/cert.pem" 2>/dev/null \
  || openssl pkcs12 -legacy -in "$cert" -passin "file:$pass_file" -nokeys -clcerts -out "$work/cert.pem"
osslsigncode verify -CAfile "$work/cert.pem" -in "$work/signed.exe" >/dev/null

mv -f "$work/signed.exe" "$exe"
echo "signed: $exe"
