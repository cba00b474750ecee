#!/bin/sh
# Makes the network tests' certificates in $1: a test authority (ca.pem), a server certificate for
# 127.0.0.1 signed by it (server.pem, server.key), one that expired long ago (expired.pem,
# expired.key) and a self-signed one nobody trusts (stranger.pem, stranger.key).
set -eu
out=$1
mkdir -p "$out"
cd "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 3650 \
  -subj "/CN=Tavrix Test Authority" -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null

cat > "$work/ext" <<EXT
basicConstraints=CA:FALSE
subjectAltName=IP:127.0.0.1,DNS:localhost
extendedKeyUsage=serverAuth
EXT

openssl req -newkey rsa:2048 -nodes -keyout server.key -out "$work/server.csr" -subj "/CN=127.0.0.1" 2>/dev/null
openssl x509 -req -in "$work/server.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 3650 \
  -extfile "$work/ext" 2>/dev/null

# An expired certificate: signed by the authority with dates in the past.
mkdir -p "$work/db/new"
: > "$work/db/index.txt"
echo 1000 > "$work/db/serial"
cat > "$work/ca.cnf" <<CNF
[ ca ]
default_ca = test
[ test ]
dir = $work/db
database = \$dir/index.txt
new_certs_dir = \$dir/new
serial = \$dir/serial
default_md = sha256
policy = anything
copy_extensions = none
[ anything ]
commonName = supplied
CNF
openssl req -newkey rsa:2048 -nodes -keyout expired.key -out "$work/expired.csr" -subj "/CN=127.0.0.1" 2>/dev/null
openssl ca -batch -config "$work/ca.cnf" -cert ca.pem -keyfile ca.key -in "$work/expired.csr" -out expired.pem \
  -startdate 20200101000000Z -enddate 20200102000000Z -extfile "$work/ext" -notext 2>/dev/null

openssl req -x509 -newkey rsa:2048 -nodes -keyout stranger.key -out stranger.pem -days 3650 \
  -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1" 2>/dev/null
